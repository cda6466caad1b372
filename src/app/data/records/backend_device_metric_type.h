#pragma once

#include <optional>
#include <string_view>

namespace tarvio::data {

// The playback start times measured per backend.
enum class BackendDeviceMetricType {
  liveStartup,    // first live channel start after opening the player
  channelZap,     // later channel starts in the same player
  vodStartup,     // movie start
  seriesStartup,  // episode start
  radioStartup,   // radio station start
};

// "live_startup", "channel_zap", "vod_startup", "series_startup", "radio_startup".
std::string_view storageKey(BackendDeviceMetricType type);
// The member whose storage key equals the text exactly, or none.
std::optional<BackendDeviceMetricType> backendDeviceMetricTypeFromStorageKey(std::string_view key);

}  // namespace tarvio::data
