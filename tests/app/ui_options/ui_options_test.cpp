/*
 * Checks how option values turn into the texts kept in the database and back. Each enum has a pair
 * of functions, one writing a text and one reading it, and a list of members for the tests to loop
 * over. A text that matches no member reads as that option's fallback, so a broken writer or
 * reader shows up as a wrong member, not as an error.
 */
#include <gtest/gtest.h>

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

// The table of every stored text and fallback lives with the data layer's stored options test;
// these cover what only this library does.

TEST(UiOptions, LanguageCodesAreTrimmedAndLowerCasedOthersAreExact) {
  EXPECT_EQ(appUiLanguageFromDb(" EN "), AppUiLanguage::english);
  EXPECT_EQ(appUiLanguageFromDb("\tRu\n"), AppUiLanguage::russian);
  EXPECT_EQ(appUiLanguageFromDb(std::nullopt), AppUiLanguage::romanian);
  // The leading space is kept, so the text matches no theme and the fallback darkPremium comes
  // back instead of amoled.
  EXPECT_EQ(appThemeIdFromDb(" amoled"), AppThemeId::darkPremium);
  EXPECT_EQ(overlayTimeoutFromDb(" 5"), OverlayTimeout::sec3);
}

TEST(UiOptions, EveryMemberReadsBackFromItsStoredText) {
  // A member missing from its list would escape this loop; the joined texts in the next test pin
  // two of the lists.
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
  // No delay at all, which differs from a delay of zero.
  EXPECT_EQ(overlayTimeoutDelay(OverlayTimeout::never), std::nullopt);
}
