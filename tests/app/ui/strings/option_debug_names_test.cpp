/*
 * Pins the texts tied to the option enums: how a stored language code is parsed, what a language
 * calls itself, which flag picture it gets and how an option value is spelled for debugging. Both
 * tests walk a table row by row and compare values. They build no engine and set no theme, so
 * nothing has to run before them.
 */
#include "ui/strings/option_debug_names.h"

#include <gtest/gtest.h>

#include "ui/strings/app_ui_language_names.h"

namespace tarvio::ui {
namespace {

using data::AppUiLanguage;

TEST(AppUiLanguageNames, StoredCodesNamesAndFlags) {
  struct Case {
    std::optional<std::string_view> stored;
    AppUiLanguage expected;
  };
  // Parsing ignores case and surrounding whitespace, as "RO " and " AR\t" show. An empty, absent
  // or unknown code such as "xx" falls back to romanian instead of failing.
  const Case cases[] = {
      {"RO ", AppUiLanguage::romanian},        {"ro", AppUiLanguage::romanian},
      {"Ro", AppUiLanguage::romanian},         {"", AppUiLanguage::romanian},
      {std::nullopt, AppUiLanguage::romanian}, {"xx", AppUiLanguage::romanian},
      {"pt", AppUiLanguage::portuguese},       {" AR\t", AppUiLanguage::arabic},
      {"no", AppUiLanguage::norwegian},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(data::fromStored<AppUiLanguage>(c.stored), c.expected) << c.stored.value_or("<null>");
  }
  EXPECT_EQ(nativeName(AppUiLanguage::romanian), QStringLiteral("Română"));
  EXPECT_EQ(nativeName(AppUiLanguage::arabic), QStringLiteral("العربية"));
  EXPECT_EQ(nativeName(AppUiLanguage::russian), QStringLiteral("Русский"));
  EXPECT_EQ(nativeName(AppUiLanguage::turkish), QStringLiteral("Türkçe"));
  EXPECT_EQ(flagAsset(AppUiLanguage::norwegian), QStringLiteral("assets/flags/no.png"));
  EXPECT_EQ(flagAsset(AppUiLanguage::english), QStringLiteral("assets/flags/en.png"));
  // The sweep catches a language listed in kAppUiLanguages that was given no name.
  for (AppUiLanguage language : data::kAppUiLanguages) EXPECT_FALSE(nativeName(language).isEmpty());
}

TEST(OptionDebugNames, EnumNamePointMember) {
  const std::pair<QString, const char*> cases[] = {
      {debugName(AppUiLanguage::romanian), "AppUiLanguage.romanian"},
      {debugName(AppUiLanguage::russian), "AppUiLanguage.russian"},
      {debugName(data::AppThemeId::darkBlue), "AppThemeId.darkBlue"},
      {debugName(data::AppThemeId::amoledBlack), "AppThemeId.amoledBlack"},
      {debugName(data::AppThemeMode::system), "AppThemeMode.system"},
      {debugName(data::FocusHighlight::extraStrong), "FocusHighlight.extraStrong"},
      {debugName(data::OverlayTimeout::never), "OverlayTimeout.never"},
      {debugName(data::OverlayTimeout::sec10), "OverlayTimeout.sec10"},
      {debugName(data::ChannelZapMapping::inverted), "ChannelZapMapping.inverted"},
  };
  // The std::string on one side makes this a comparison of contents; two char pointers would be
  // compared by address.
  for (const auto& [actual, expected] : cases) EXPECT_EQ(actual.toStdString(), expected);
}

}  // namespace
}  // namespace tarvio::ui
