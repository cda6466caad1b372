/*
 * Holds the names under which plug-ins are registered and their services found, first as single
 * constants and then as one list in registration order. Everything is a compile-time constant, so
 * names can be checked against each other while building.
 */
#pragma once

#include <array>
#include <string_view>

namespace tarvio::plugins {

// The registrar names of the host's plug-ins. Both hosts register in this order, which is
// their alphabetical order.
inline constexpr std::string_view kAudioPlayerRegistrarName = "tarvio.audio_player";
inline constexpr std::string_view kConnectivityRegistrarName = "tarvio.connectivity";
inline constexpr std::string_view kCredentialStoreRegistrarName = "tarvio.credential_store";
inline constexpr std::string_view kMpvLibrariesRegistrarName = "tarvio.mpv_libraries";
inline constexpr std::string_view kMpvVideoOutputRegistrarName = "tarvio.mpv_video_output";
inline constexpr std::string_view kScreenBrightnessRegistrarName = "tarvio.screen_brightness";
inline constexpr std::string_view kScreenInfoRegistrarName = "tarvio.screen_info";
// Must equal frame::UrlLaunchService::kRegistrarName; a static_assert in the URL launcher stops
// the build when the two differ.
inline constexpr std::string_view kUrlLauncherRegistrarName = "tarvio.url_launcher";
inline constexpr std::string_view kVolumeControlRegistrarName = "tarvio.volume_control";
inline constexpr std::string_view kWindowManagerRegistrarName = "tarvio.window_manager";

// Size and element type are deduced from the entries. A new constant is not picked up by itself:
// it has to be added here too, at its alphabetical place.
inline constexpr std::array kHostPluginNames{
    kAudioPlayerRegistrarName,   kConnectivityRegistrarName,   kCredentialStoreRegistrarName,
    kMpvLibrariesRegistrarName,  kMpvVideoOutputRegistrarName, kScreenBrightnessRegistrarName,
    kScreenInfoRegistrarName,    kUrlLauncherRegistrarName,    kVolumeControlRegistrarName,
    kWindowManagerRegistrarName,
};

}  // namespace tarvio::plugins
