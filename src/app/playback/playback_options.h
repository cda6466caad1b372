#pragma once

#include <QString>
#include <array>
#include <optional>
#include <string_view>

namespace tarvio::playback {

// The user's playback choices, stored as fixed texts in the per-account TV settings row and the
// application preferences row. Members are in declaration order (the order pickers list them).
// The member spelled `auto` elsewhere is `automatic` here, `auto` being a C++ keyword; its
// stored text is still "auto".
//
// On this platform only AspectRatioMode and the two recovery options act on playback; the others
// stand for another platform's native pipeline and are stored and shown only.

enum class AspectRatioMode {
  automatic,
  original,
  fitWidth,
  fitHeight,
  stretch,
  fillScreen,
  ratio16x9,
  ratio4x3,
  zoom
};
enum class BufferProfile { automatic, lowLatency, balanced, largeBuffer, maximumStability };
enum class AudioOutputMode { automatic, stereo, passthrough, legacyExo };
enum class StreamPreference { automatic, preferHls, preferTs };
enum class HdrPlaybackMode { automatic, off, forceSdr };
enum class DolbyVisionMode { automatic, off };
enum class DisplayRefreshMatchMode { automatic, matchContent };
enum class StreamRecoveryMode { normal, aggressive };
enum class DpadChannelMode { vertical, horizontal, both };
enum class PlayerQuickListOkMode { previewThenFullscreen, directFullscreen };
// Stored as its number of seconds (an integer column), not as text.
enum class StreamRecoveryTimeout { sec5, sec10, sec15, sec30 };

template <typename E>
struct OptionText {
  E member;
  std::string_view text;
};

// Per enum: `written`, the stored text of every member in declaration order; `alsoRead`, older
// texts that still read as a member; `fallback`, what any other text (or none) reads as.
template <typename E>
struct OptionTexts;

template <>
struct OptionTexts<AspectRatioMode> {
  using E = AspectRatioMode;
  static constexpr std::array written{OptionText<E>{E::automatic, "auto"},
                                      OptionText<E>{E::original, "original"},
                                      OptionText<E>{E::fitWidth, "fitWidth"},
                                      OptionText<E>{E::fitHeight, "fitHeight"},
                                      OptionText<E>{E::stretch, "stretch"},
                                      OptionText<E>{E::fillScreen, "fillScreen"},
                                      OptionText<E>{E::ratio16x9, "ratio16x9"},
                                      OptionText<E>{E::ratio4x3, "ratio4x3"},
                                      OptionText<E>{E::zoom, "zoom"}};
  static constexpr std::array alsoRead{OptionText<E>{E::fitWidth, "fit"},
                                       OptionText<E>{E::fillScreen, "fill"}};
  static constexpr E fallback = E::automatic;
};

template <>
struct OptionTexts<BufferProfile> {
  using E = BufferProfile;
  static constexpr std::array written{
      OptionText<E>{E::automatic, "auto"}, OptionText<E>{E::lowLatency, "low_latency"},
      OptionText<E>{E::balanced, "balanced"}, OptionText<E>{E::largeBuffer, "large_buffer"},
      OptionText<E>{E::maximumStability, "maximum_stability"}};
  static constexpr std::array alsoRead{
      OptionText<E>{E::lowLatency, "small"}, OptionText<E>{E::balanced, "medium"},
      OptionText<E>{E::largeBuffer, "large"}, OptionText<E>{E::maximumStability, "ultra"}};
  static constexpr E fallback = E::automatic;
};

template <>
struct OptionTexts<AudioOutputMode> {
  using E = AudioOutputMode;
  static constexpr std::array written{
      OptionText<E>{E::automatic, "auto"}, OptionText<E>{E::stereo, "stereo"},
      OptionText<E>{E::passthrough, "passthrough"}, OptionText<E>{E::legacyExo, "legacy_exo"}};
  static constexpr std::array<OptionText<E>, 0> alsoRead{};
  static constexpr E fallback = E::automatic;
};

template <>
struct OptionTexts<StreamPreference> {
  using E = StreamPreference;
  static constexpr std::array written{OptionText<E>{E::automatic, "auto"},
                                      OptionText<E>{E::preferHls, "preferHls"},
                                      OptionText<E>{E::preferTs, "preferTs"}};
  static constexpr std::array<OptionText<E>, 0> alsoRead{};
  static constexpr E fallback = E::automatic;
};

template <>
struct OptionTexts<HdrPlaybackMode> {
  using E = HdrPlaybackMode;
  static constexpr std::array written{OptionText<E>{E::automatic, "auto"},
                                      OptionText<E>{E::off, "off"},
                                      OptionText<E>{E::forceSdr, "force_sdr"}};
  static constexpr std::array<OptionText<E>, 0> alsoRead{};
  static constexpr E fallback = E::automatic;
};

template <>
struct OptionTexts<DolbyVisionMode> {
  using E = DolbyVisionMode;
  static constexpr std::array written{OptionText<E>{E::automatic, "auto"},
                                      OptionText<E>{E::off, "off"}};
  static constexpr std::array<OptionText<E>, 0> alsoRead{};
  static constexpr E fallback = E::automatic;
};

template <>
struct OptionTexts<DisplayRefreshMatchMode> {
  using E = DisplayRefreshMatchMode;
  static constexpr std::array written{OptionText<E>{E::automatic, "auto"},
                                      OptionText<E>{E::matchContent, "match"}};
  static constexpr std::array<OptionText<E>, 0> alsoRead{};
  static constexpr E fallback = E::automatic;
};

template <>
struct OptionTexts<StreamRecoveryMode> {
  using E = StreamRecoveryMode;
  static constexpr std::array written{OptionText<E>{E::normal, "normal"},
                                      OptionText<E>{E::aggressive, "aggressive"}};
  static constexpr std::array<OptionText<E>, 0> alsoRead{};
  static constexpr E fallback = E::normal;
};

template <>
struct OptionTexts<DpadChannelMode> {
  using E = DpadChannelMode;
  static constexpr std::array written{OptionText<E>{E::vertical, "vertical"},
                                      OptionText<E>{E::horizontal, "horizontal"},
                                      OptionText<E>{E::both, "both"}};
  static constexpr std::array<OptionText<E>, 0> alsoRead{};
  static constexpr E fallback = E::both;
};

template <>
struct OptionTexts<PlayerQuickListOkMode> {
  using E = PlayerQuickListOkMode;
  static constexpr std::array written{
      OptionText<E>{E::previewThenFullscreen, "preview_then_fullscreen"},
      OptionText<E>{E::directFullscreen, "direct_fullscreen"}};
  static constexpr std::array<OptionText<E>, 0> alsoRead{};
  static constexpr E fallback = E::directFullscreen;
};

// The member a stored text reads as: exact, case-sensitive comparison, no trimming; an unknown
// text or none gives the enum's fallback. Never fails.
template <typename E>
constexpr E fromDb(std::optional<std::string_view> text) {
  if (!text) return OptionTexts<E>::fallback;
  for (const auto& entry : OptionTexts<E>::written) {
    if (entry.text == *text) return entry.member;
  }
  for (const auto& entry : OptionTexts<E>::alsoRead) {
    if (entry.text == *text) return entry.member;
  }
  return OptionTexts<E>::fallback;
}

// The text a member is stored as.
template <typename E>
constexpr std::string_view toDb(E member) {
  return OptionTexts<E>::written[static_cast<std::size_t>(member)].text;
}

// The member with that many seconds; sec10 for any other value or none.
StreamRecoveryTimeout recoveryTimeoutFromSeconds(std::optional<int> seconds);
int seconds(StreamRecoveryTimeout timeout);
// "5s", "10s", ...
QString label(StreamRecoveryTimeout timeout);
// "Normal", "Aggressive".
QString label(StreamRecoveryMode mode);

}  // namespace tarvio::playback
