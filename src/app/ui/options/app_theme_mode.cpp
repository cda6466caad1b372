/*
 * Converts the brightness mode to its stored text and back through one table.
 */
#include "ui/options/app_theme_mode.h"

#include "ui/options/option_texts.h"

namespace tarvio::ui {

namespace {

constexpr std::array<StoredText<AppThemeMode>, 3> kTexts{{
    {AppThemeMode::light, "light"},
    {AppThemeMode::dark, "dark"},
    {AppThemeMode::system, "system"},
}};

}  // namespace

std::string_view appThemeModeToDb(AppThemeMode mode) { return storedTextOf(kTexts, mode); }

AppThemeMode appThemeModeFromDb(std::optional<std::string_view> text) {
  // An unreadable setting falls back to dark rather than system, so " light" with a space reads as
  // dark.
  return memberOfText(kTexts, text).value_or(AppThemeMode::dark);
}

}  // namespace tarvio::ui
