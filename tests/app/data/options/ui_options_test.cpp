/*
 * Covers the reading rules, stored spellings and delays of the interface options. Members are
 * written with toStored and read with fromStored, and the complete lists of theme and language
 * texts are pinned as literals, so a change made alike in both directions is still noticed.
 */
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "data/options/app_theme_id.h"
#include "data/options/app_theme_mode.h"
#include "data/options/app_ui_language.h"
#include "data/options/channel_zap_mapping.h"
#include "data/options/focus_highlight.h"
#include "data/options/overlay_timeout.h"

using namespace tarvio::data;

// The table of every stored text and fallback lives with the data layer's stored options test;
// these cover what only this library does.

TEST(UiOptions, LanguageCodesAreTrimmedAndLowerCasedOthersAreExact) {
  EXPECT_EQ(fromStored<AppUiLanguage>(" EN "), AppUiLanguage::english);
  // Trimming covers tabs and line ends as well as blanks.
  EXPECT_EQ(fromStored<AppUiLanguage>("\tRu\n"), AppUiLanguage::russian);
  EXPECT_EQ(fromStored<AppUiLanguage>(std::nullopt), AppUiLanguage::romanian);
  // Other enums are not trimmed, so one leading blank makes the text unknown and selects the
  // fallback.
  EXPECT_EQ(fromStored<AppThemeId>(" amoled"), AppThemeId::darkPremium);
  EXPECT_EQ(fromStored<OverlayTimeout>(" 5"), OverlayTimeout::sec3);
}

TEST(UiOptions, EveryMemberReadsBackFromItsStoredText) {
  for (auto m : kAppThemeIds) EXPECT_EQ(fromStored<AppThemeId>(toStored(m)), m);
  for (auto m : kAppThemeModes) EXPECT_EQ(fromStored<AppThemeMode>(toStored(m)), m);
  for (auto m : kAppUiLanguages) EXPECT_EQ(fromStored<AppUiLanguage>(toStored(m)), m);
  for (auto m : kChannelZapMappings) EXPECT_EQ(fromStored<ChannelZapMapping>(toStored(m)), m);
  for (auto m : kFocusHighlights) EXPECT_EQ(fromStored<FocusHighlight>(toStored(m)), m);
  for (auto m : kOverlayTimeouts) EXPECT_EQ(fromStored<OverlayTimeout>(toStored(m)), m);
}

TEST(UiOptions, StoredTextsAreTheFileFormat) {
  // Joining the texts pins order as well as spelling: a renamed, added, removed or moved member
  // changes the string.
  std::string themes;
  for (auto m : kAppThemeIds) themes += std::string(toStored(m)) + ",";
  EXPECT_EQ(themes, "dark_premium,dark_blue,dark_purple,light_premium,light_blue,amoled,");
  std::string codes;
  for (auto m : kAppUiLanguages) codes += std::string(toStored(m)) + ",";
  EXPECT_EQ(codes, "ro,en,de,es,it,fr,tr,pt,no,ar,pl,ru,");
  EXPECT_EQ(overlayTimeoutDelay(OverlayTimeout::sec10), std::chrono::seconds(10));
  // An overlay that stays has no delay at all, which callers must tell apart from a delay of zero.
  EXPECT_EQ(overlayTimeoutDelay(OverlayTimeout::never), std::nullopt);
}
