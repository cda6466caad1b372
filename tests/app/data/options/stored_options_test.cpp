/*
 * Checks how option enums are stored and read back, including what unknown and missing values
 * become. A closure turns a stored text into a member and that member back into text, so rows for
 * different enums are all compared as strings. Enums stored as text get their closure from
 * option(), while the two stored as numbers parse the text first. The second test runs the other
 * way, from member to stored form and back, and so shows that no member is lost on the way.
 */
#include <charconv>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "data/options/adult_content_mode.h"
#include "data/options/app_theme_id.h"
#include "data/options/app_theme_mode.h"
#include "data/options/app_ui_language.h"
#include "data/options/channel_zap_mapping.h"
#include "data/options/decoder_mode.h"
#include "data/options/focus_highlight.h"
#include "data/options/last_channel_trigger.h"
#include "data/options/overlay_timeout.h"
#include "data/options/pin_timeout.h"
#include "data/options/playback_options.h"
#include "data/options/renderer_mode.h"

using namespace tarvio;
using namespace tarvio::data;

namespace {

// Reads a stored value and writes back the member it gave, so one table covers every enum.
using ReadBack = std::function<std::string(std::optional<std::string_view>)>;

// E must be named by the caller because fromStored cannot deduce it from a text, while toStored is
// picked by the member's type. An unknown text shows up as the text of the fallback member:
// "Dark_Blue" read as AppThemeId comes back as "dark_premium".
template <typename E>
ReadBack option() {
  return [](std::optional<std::string_view> text) {
    return std::string(data::toStored(data::fromStored<E>(text)));
  };
}

// For the two enums stored as numbers: a text that is no integer stands for a NULL.
std::optional<std::int64_t> number(std::optional<std::string_view> text) {
  std::int64_t value = 0;
  // The empty optional has to be tested first, since the next operand dereferences it. An integer
  // too large for 64 bits also sets an error code, so it too becomes nullopt and not a clipped
  // number.
  if (!text || std::from_chars(text->data(), text->data() + text->size(), value).ec != std::errc{})
    return std::nullopt;
  return value;
}

// The result is the minutes of the member chosen, not the number given: "30" parses well, matches
// no offered timeout and comes back as "0", the same as a NULL.
const ReadBack pinTimeout = [](std::optional<std::string_view> text) {
  return std::to_string(pinTimeoutMinutes(pinTimeoutFromMinutes(number(text))));
};
const ReadBack recoveryTimeout = [](std::optional<std::string_view> text) {
  // The conversion takes an optional int, so the parsed 64-bit number is narrowed, and a missing
  // one is passed on as missing instead of as 0. With "20" the fallback of 10 seconds is chosen,
  // with "30" the number itself is kept.
  const auto n = number(text);
  return std::to_string(data::seconds(data::recoveryTimeoutFromSeconds(
      n ? std::optional<int>(static_cast<int>(*n)) : std::nullopt)));
};

}  // namespace

// Stored texts are the database's (and the sync and backup files') format: every enum of the
// library and settings rows, what it writes and what unknown values read as.
TEST(StoredOptions, TextsAndFallbacksOfEveryEnum) {
  // The rows below hold references to these closures, so they are named locals that live until the
  // test ends.
  const ReadBack theme = option<AppThemeId>();
  const ReadBack themeMode = option<AppThemeMode>();
  const ReadBack language = option<AppUiLanguage>();
  const ReadBack zap = option<ChannelZapMapping>();
  const ReadBack focus = option<FocusHighlight>();
  // Stored as text although most members look like numbers, because "never" is one of them. It
  // therefore goes through option() and not number().
  const ReadBack overlay = option<OverlayTimeout>();
  const ReadBack trigger = option<LastChannelTrigger>();
  const ReadBack decoder = option<DecoderMode>();
  // The stored text of this enum is camel case, "textureView", so here the snake case spelling is
  // the unknown one.
  const ReadBack renderer = option<RendererMode>();
  const ReadBack adult = option<AdultContentMode>();
  // "fill" and "fit" are accepted when reading but written back as "fillScreen" and "fitWidth", so
  // a read followed by a write changes the stored text.
  const ReadBack aspect = option<data::AspectRatioMode>();
  const ReadBack audio = option<data::AudioOutputMode>();
  // Four size words are read as profiles with other stored texts: "small" becomes "low_latency"
  // and "ultra" becomes "maximum_stability". The member name "lowLatency" is not accepted.
  const ReadBack buffer = option<data::BufferProfile>();
  const ReadBack refresh = option<data::DisplayRefreshMatchMode>();
  const ReadBack dolby = option<data::DolbyVisionMode>();
  const ReadBack dpad = option<data::DpadChannelMode>();
  const ReadBack hdr = option<data::HdrPlaybackMode>();
  const ReadBack quickList = option<data::PlayerQuickListOkMode>();
  const ReadBack stream = option<data::StreamPreference>();
  const ReadBack recovery = option<data::StreamRecoveryMode>();
  // Stands for a database NULL in the rows; it converts to an empty optional in the stored field.
  const std::nullopt_t null = std::nullopt;

  // readsAs is the text written back after reading, which differs from stored for fallbacks and
  // for accepted aliases.
  struct Case {
    const char* name;
    const ReadBack& read;
    std::optional<std::string_view> stored;
    const char* readsAs;
  };
  // Rows cover a known text, a near miss and a NULL for most enums. Near misses differ by case, as
  // "PIN", or use the member's name in code, as "extraStrong", and both give the fallback. The
  // language code is the exception, since " EN " is read as "en". The fallback is not "auto"
  // throughout: a theme mode falls back to "dark", adult content to "hide" and zapping to
  // "inverted".
  const Case cases[] = {
      {"AppThemeId amoled", theme, "amoled", "amoled"},
      {"AppThemeId dark_purple", theme, "dark_purple", "dark_purple"},
      {"AppThemeId case-sensitive", theme, "Dark_Blue", "dark_premium"},
      {"AppThemeId member name", theme, "amoledBlack", "dark_premium"},
      {"AppThemeId null", theme, null, "dark_premium"},
      {"AppThemeMode system", themeMode, "system", "system"},
      {"AppThemeMode Light", themeMode, "Light", "dark"},
      {"AppThemeMode null", themeMode, null, "dark"},
      {"AppUiLanguage padded capitals", language, " EN ", "en"},
      {"AppUiLanguage norwegian", language, "no", "no"},
      {"AppUiLanguage unknown", language, "xx", "ro"},
      {"AppUiLanguage null", language, null, "ro"},
      {"ChannelZapMapping standard", zap, "standard", "standard"},
      {"ChannelZapMapping capital S", zap, "Standard", "inverted"},
      {"ChannelZapMapping null", zap, null, "inverted"},
      {"FocusHighlight extra_strong", focus, "extra_strong", "extra_strong"},
      {"FocusHighlight member name", focus, "extraStrong", "normal"},
      {"FocusHighlight null", focus, null, "normal"},
      {"OverlayTimeout 10", overlay, "10", "10"},
      {"OverlayTimeout never", overlay, "never", "never"},
      {"OverlayTimeout 7 reads as 3 s", overlay, "7", "3"},
      {"OverlayTimeout null reads as 3 s", overlay, null, "3"},
      {"LastChannelTrigger long_back", trigger, "long_back", "long_back"},
      {"LastChannelTrigger member name", trigger, "longBack", "long_ok"},
      {"LastChannelTrigger null", trigger, null, "long_ok"},
      {"DecoderMode software", decoder, "software", "software"},
      {"DecoderMode Hardware", decoder, "Hardware", "auto"},
      {"DecoderMode null", decoder, null, "auto"},
      {"RendererMode textureView", renderer, "textureView", "textureView"},
      {"RendererMode texture_view", renderer, "texture_view", "auto"},
      {"RendererMode null", renderer, null, "auto"},
      {"AdultContentMode pin", adult, "pin", "pin"},
      {"AdultContentMode PIN", adult, "PIN", "hide"},
      {"AdultContentMode null", adult, null, "hide"},
      {"PinTimeout 15", pinTimeout, "15", "15"},
      {"PinTimeout 30", pinTimeout, "30", "0"},
      {"PinTimeout null", pinTimeout, null, "0"},
      {"AspectRatioMode fill", aspect, "fill", "fillScreen"},
      {"AspectRatioMode fit", aspect, "fit", "fitWidth"},
      {"AspectRatioMode ratio4x3", aspect, "ratio4x3", "ratio4x3"},
      {"AspectRatioMode snake case", aspect, "fit_width", "auto"},
      {"AspectRatioMode null", aspect, null, "auto"},
      {"AudioOutputMode legacy_exo", audio, "legacy_exo", "legacy_exo"},
      {"AudioOutputMode member name", audio, "legacyExo", "auto"},
      {"AudioOutputMode null", audio, null, "auto"},
      {"BufferProfile medium", buffer, "medium", "balanced"},
      {"BufferProfile small", buffer, "small", "low_latency"},
      {"BufferProfile large", buffer, "large", "large_buffer"},
      {"BufferProfile ultra", buffer, "ultra", "maximum_stability"},
      {"BufferProfile member name", buffer, "lowLatency", "auto"},
      {"BufferProfile null", buffer, null, "auto"},
      {"DisplayRefreshMatchMode match", refresh, "match", "match"},
      {"DisplayRefreshMatchMode member name", refresh, "matchContent", "auto"},
      {"DisplayRefreshMatchMode null", refresh, null, "auto"},
      {"DolbyVisionMode off", dolby, "off", "off"},
      {"DolbyVisionMode Off", dolby, "Off", "auto"},
      {"DolbyVisionMode null", dolby, null, "auto"},
      {"DpadChannelMode vertical", dpad, "vertical", "vertical"},
      {"DpadChannelMode unknown", dpad, "diagonal", "both"},
      {"DpadChannelMode null", dpad, null, "both"},
      {"HdrPlaybackMode force_sdr", hdr, "force_sdr", "force_sdr"},
      {"HdrPlaybackMode member name", hdr, "forceSdr", "auto"},
      {"HdrPlaybackMode null", hdr, null, "auto"},
      {"PlayerQuickListOkMode preview", quickList, "preview_then_fullscreen",
       "preview_then_fullscreen"},
      {"PlayerQuickListOkMode unknown", quickList, "preview", "direct_fullscreen"},
      {"PlayerQuickListOkMode null", quickList, null, "direct_fullscreen"},
      {"StreamPreference preferTs", stream, "preferTs", "preferTs"},
      {"StreamPreference snake case", stream, "prefer_ts", "auto"},
      {"StreamPreference null", stream, null, "auto"},
      {"StreamRecoveryMode aggressive", recovery, "aggressive", "aggressive"},
      {"StreamRecoveryMode Aggressive", recovery, "Aggressive", "normal"},
      {"StreamRecoveryMode null", recovery, null, "normal"},
      {"StreamRecoveryTimeout 30", recoveryTimeout, "30", "30"},
      {"StreamRecoveryTimeout 20", recoveryTimeout, "20", "10"},
      {"StreamRecoveryTimeout null", recoveryTimeout, null, "10"},
  };
  for (const auto& c : cases) {
    // Adds the row's name to a failure message, as the failing line is the same for the whole
    // table.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.read(c.stored), c.readsAs);
  }
}

// Starting from members catches what the table cannot: two members sharing one stored text would
// make at least one of them read back as the other. It also covers members that have no row above.
TEST(StoredOptions, DataEnumsReadBackFromWhatTheyWrite) {
  for (auto m : kLastChannelTriggers) EXPECT_EQ(fromStored<LastChannelTrigger>(toStored(m)), m);
  for (auto m : kDecoderModes) EXPECT_EQ(fromStored<DecoderMode>(toStored(m)), m);
  for (auto m : kRendererModes) EXPECT_EQ(fromStored<RendererMode>(toStored(m)), m);
  for (auto m : kAdultContentModes) EXPECT_EQ(fromStored<AdultContentMode>(toStored(m)), m);
  // Goes through the number of minutes, which is this enum's stored form.
  for (auto m : kPinTimeouts) EXPECT_EQ(pinTimeoutFromMinutes(pinTimeoutMinutes(m)), m);
  // The name is a text of its own, apart from the stored number 15.
  EXPECT_EQ(pinTimeoutName(PinTimeout::minutes15), "minutes15");
}
