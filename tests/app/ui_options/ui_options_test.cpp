#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ui/options/app_theme_id.h"
#include "ui/options/app_theme_mode.h"
#include "ui/options/app_ui_language.h"
#include "ui/options/channel_zap_mapping.h"
#include "ui/options/focus_highlight.h"
#include "ui/options/overlay_timeout.h"

using namespace tarvio::ui;

namespace {

// Reads a stored text and writes the member it gave back, so one table covers every enum.
using ReadBack = std::function<std::string(std::optional<std::string_view>)>;

template <typename E>
ReadBack through(E (*fromDb)(std::optional<std::string_view>), std::string_view (*toDb)(E)) {
  return [=](std::optional<std::string_view> text) { return std::string(toDb(fromDb(text))); };
}

const ReadBack theme = through(appThemeIdFromDb, appThemeIdToDb);
const ReadBack mode = through(appThemeModeFromDb, appThemeModeToDb);
const ReadBack language = through(appUiLanguageFromDb, appUiLanguageCode);
const ReadBack zap = through(channelZapMappingFromDb, channelZapMappingToDb);
const ReadBack focus = through(focusHighlightFromDb, focusHighlightToDb);
const ReadBack overlay = through(overlayTimeoutFromDb, overlayTimeoutToDb);

}  // namespace

TEST(UiOptions, StoredTextsAndFallbacks) {
  struct Case {
    const char* name;
    const ReadBack& read;
    std::optional<std::string_view> stored;
    const char* readsAs;
  };
  const Case cases[] = {
      {"theme amoled", theme, "amoled", "amoled"},
      {"theme light blue", theme, "light_blue", "light_blue"},
      {"theme is case-sensitive", theme, "Dark_Blue", "dark_premium"},
      {"theme member name is no stored text", theme, "amoledBlack", "dark_premium"},
      {"theme none", theme, std::nullopt, "dark_premium"},
      {"mode system", mode, "system", "system"},
      {"mode is case-sensitive", mode, "Light", "dark"},
      {"mode none", mode, std::nullopt, "dark"},
      {"language trimmed and lower-cased", language, " EN ", "en"},
      {"language arabic", language, "ar", "ar"},
      {"language unknown", language, "xx", "ro"},
      {"language empty", language, "", "ro"},
      {"language none", language, std::nullopt, "ro"},
      {"zap standard", zap, "standard", "standard"},
      {"zap capital S", zap, "Standard", "inverted"},
      {"zap none", zap, std::nullopt, "inverted"},
      {"focus extra strong", focus, "extra_strong", "extra_strong"},
      {"focus member name", focus, "extraStrong", "normal"},
      {"focus none", focus, std::nullopt, "normal"},
      {"overlay 5", overlay, "5", "5"},
      {"overlay never", overlay, "never", "never"},
      {"overlay 7 falls back to 3 s", overlay, "7", "3"},
      {"overlay padded", overlay, " 5", "3"},
      {"overlay none falls back to 3 s", overlay, std::nullopt, "3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.read(c.stored), c.readsAs);
  }
}

TEST(UiOptions, EveryMemberReadsBackFromItsStoredText) {
  for (auto m : kAppThemeIds) EXPECT_EQ(appThemeIdFromDb(appThemeIdToDb(m)), m);
  for (auto m : kAppThemeModes) EXPECT_EQ(appThemeModeFromDb(appThemeModeToDb(m)), m);
  for (auto m : kAppUiLanguages) EXPECT_EQ(appUiLanguageFromDb(appUiLanguageCode(m)), m);
  for (auto m : kChannelZapMappings)
    EXPECT_EQ(channelZapMappingFromDb(channelZapMappingToDb(m)), m);
  for (auto m : kFocusHighlights) EXPECT_EQ(focusHighlightFromDb(focusHighlightToDb(m)), m);
  for (auto m : kOverlayTimeouts) EXPECT_EQ(overlayTimeoutFromDb(overlayTimeoutToDb(m)), m);
}

TEST(UiOptions, StoredTextsAreTheFileFormat) {
  std::string themes;
  for (auto m : kAppThemeIds) themes += std::string(appThemeIdToDb(m)) + ",";
  EXPECT_EQ(themes, "dark_premium,dark_blue,dark_purple,light_premium,light_blue,amoled,");
  std::string codes;
  for (auto m : kAppUiLanguages) codes += std::string(appUiLanguageCode(m)) + ",";
  EXPECT_EQ(codes, "ro,en,de,es,it,fr,tr,pt,no,ar,pl,ru,");
  EXPECT_EQ(overlayTimeoutDelay(OverlayTimeout::sec10), std::chrono::seconds(10));
  EXPECT_EQ(overlayTimeoutDelay(OverlayTimeout::never), std::nullopt);
}
