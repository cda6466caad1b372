/*
 * Declares the playback option enums and, for those stored as text, the StoredTexts tables that
 * the shared templates use. toStored indexes `written` by the member's value; fromStored compares
 * a text with `written`, then `alsoRead`, and otherwise takes `fallback`. None of the tables sets
 * `match`, so texts are compared case-sensitively and untrimmed. StreamRecoveryTimeout has no
 * table and goes through recoveryTimeoutFromSeconds and seconds() instead.
 */
#pragma once

#include <QString>

#include "data/options/stored_text.h"

namespace tarvio::data {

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

template <>
struct StoredTexts<AspectRatioMode> {
  using E = AspectRatioMode;
  // Each entry must stand at the index equal to its member's value, which toStored checks at
  // compile time: ratio16x9 is value 6 and sits at index 6. A member added to the enum needs its
  // entry at the same position here.
  static constexpr std::array written{StoredEntry<E>{E::automatic, "auto"},
                                      StoredEntry<E>{E::original, "original"},
                                      StoredEntry<E>{E::fitWidth, "fitWidth"},
                                      StoredEntry<E>{E::fitHeight, "fitHeight"},
                                      StoredEntry<E>{E::stretch, "stretch"},
                                      StoredEntry<E>{E::fillScreen, "fillScreen"},
                                      StoredEntry<E>{E::ratio16x9, "ratio16x9"},
                                      StoredEntry<E>{E::ratio4x3, "ratio4x3"},
                                      StoredEntry<E>{E::zoom, "zoom"}};
  // These texts are read but not written: "fit" gives fitWidth, which toStored turns into
  // "fitWidth", so a value that is read and saved again changes its text.
  static constexpr std::array alsoRead{StoredEntry<E>{E::fitWidth, "fit"},
                                       StoredEntry<E>{E::fillScreen, "fill"}};
  static constexpr E fallback = E::automatic;
};

template <>
struct StoredTexts<BufferProfile> {
  using E = BufferProfile;
  static constexpr std::array written{
      StoredEntry<E>{E::automatic, "auto"}, StoredEntry<E>{E::lowLatency, "low_latency"},
      StoredEntry<E>{E::balanced, "balanced"}, StoredEntry<E>{E::largeBuffer, "large_buffer"},
      StoredEntry<E>{E::maximumStability, "maximum_stability"}};
  // "large" reads as largeBuffer and is saved again as "large_buffer". Removing an entry would
  // make rows that still hold its text read as automatic.
  static constexpr std::array alsoRead{
      StoredEntry<E>{E::lowLatency, "small"}, StoredEntry<E>{E::balanced, "medium"},
      StoredEntry<E>{E::largeBuffer, "large"}, StoredEntry<E>{E::maximumStability, "ultra"}};
  static constexpr E fallback = E::automatic;
};

template <>
struct StoredTexts<AudioOutputMode> {
  using E = AudioOutputMode;
  static constexpr std::array written{
      StoredEntry<E>{E::automatic, "auto"}, StoredEntry<E>{E::stereo, "stereo"},
      StoredEntry<E>{E::passthrough, "passthrough"}, StoredEntry<E>{E::legacyExo, "legacy_exo"}};
  // The list must exist even when empty, since parseStored loops over it for every enum. Its type
  // is spelled out because std::array cannot deduce an element type from empty braces.
  static constexpr std::array<StoredEntry<E>, 0> alsoRead{};
  static constexpr E fallback = E::automatic;
};

template <>
struct StoredTexts<StreamPreference> {
  using E = StreamPreference;
  // The stored texts of this enum are in camel case, unlike "low_latency" above; "prefer_hls"
  // would match nothing and read as automatic.
  static constexpr std::array written{StoredEntry<E>{E::automatic, "auto"},
                                      StoredEntry<E>{E::preferHls, "preferHls"},
                                      StoredEntry<E>{E::preferTs, "preferTs"}};
  static constexpr std::array<StoredEntry<E>, 0> alsoRead{};
  static constexpr E fallback = E::automatic;
};

template <>
struct StoredTexts<HdrPlaybackMode> {
  using E = HdrPlaybackMode;
  // These are separate from the display texts: forceSdr is stored as "force_sdr" but labelled
  // "Force SDR", and a label passed to fromStored reads as automatic.
  static constexpr std::array written{StoredEntry<E>{E::automatic, "auto"},
                                      StoredEntry<E>{E::off, "off"},
                                      StoredEntry<E>{E::forceSdr, "force_sdr"}};
  static constexpr std::array<StoredEntry<E>, 0> alsoRead{};
  static constexpr E fallback = E::automatic;
};

template <>
struct StoredTexts<DolbyVisionMode> {
  using E = DolbyVisionMode;
  // "auto" and "off" also occur in the HDR table; the enum type given to the template decides
  // which table is searched, so equal texts do not clash.
  static constexpr std::array written{StoredEntry<E>{E::automatic, "auto"},
                                      StoredEntry<E>{E::off, "off"}};
  static constexpr std::array<StoredEntry<E>, 0> alsoRead{};
  static constexpr E fallback = E::automatic;
};

template <>
struct StoredTexts<DisplayRefreshMatchMode> {
  using E = DisplayRefreshMatchMode;
  // matchContent is stored as "match"; the member name itself is not an accepted text and reads as
  // automatic.
  static constexpr std::array written{StoredEntry<E>{E::automatic, "auto"},
                                      StoredEntry<E>{E::matchContent, "match"}};
  static constexpr std::array<StoredEntry<E>, 0> alsoRead{};
  static constexpr E fallback = E::automatic;
};

template <>
struct StoredTexts<StreamRecoveryMode> {
  using E = StreamRecoveryMode;
  static constexpr std::array written{StoredEntry<E>{E::normal, "normal"},
                                      StoredEntry<E>{E::aggressive, "aggressive"}};
  static constexpr std::array<StoredEntry<E>, 0> alsoRead{};
  static constexpr E fallback = E::normal;
};

template <>
struct StoredTexts<DpadChannelMode> {
  using E = DpadChannelMode;
  static constexpr std::array written{StoredEntry<E>{E::vertical, "vertical"},
                                      StoredEntry<E>{E::horizontal, "horizontal"},
                                      StoredEntry<E>{E::both, "both"}};
  static constexpr std::array<StoredEntry<E>, 0> alsoRead{};
  // The fallback is the last member, not the first: a missing text gives both, whereas a
  // value-initialised DpadChannelMode is vertical.
  static constexpr E fallback = E::both;
};

template <>
struct StoredTexts<PlayerQuickListOkMode> {
  using E = PlayerQuickListOkMode;
  static constexpr std::array written{
      StoredEntry<E>{E::previewThenFullscreen, "preview_then_fullscreen"},
      StoredEntry<E>{E::directFullscreen, "direct_fullscreen"}};
  static constexpr std::array<StoredEntry<E>, 0> alsoRead{};
  // Here too the fallback is not the member with value 0, so obtain the default through fromStored
  // and not from an empty initialiser, which gives previewThenFullscreen.
  static constexpr E fallback = E::directFullscreen;
};

// The member with that many seconds; sec10 for any other value or none.
StreamRecoveryTimeout recoveryTimeoutFromSeconds(std::optional<int> seconds);
// The number to store for a member; recoveryTimeoutFromSeconds turns it back into the same member,
// as with sec30, 30 and sec30.
int seconds(StreamRecoveryTimeout timeout);
// "5s", "10s", ...
QString label(StreamRecoveryTimeout timeout);
// "Normal", "Aggressive".
QString label(StreamRecoveryMode mode);
// "HDR Auto", "HDR Off", "Force SDR".
QString label(HdrPlaybackMode mode);

}  // namespace tarvio::data
