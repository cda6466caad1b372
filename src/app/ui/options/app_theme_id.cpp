/*
 * Converts a colour theme to its stored text and back through one table, so both directions use
 * the same words.
 */
#include "ui/options/app_theme_id.h"

#include "ui/options/option_texts.h"

namespace tarvio::ui {

namespace {

constexpr std::array<StoredText<AppThemeId>, 6> kTexts{{
    {AppThemeId::darkPremium, "dark_premium"},
    {AppThemeId::darkBlue, "dark_blue"},
    {AppThemeId::darkPurple, "dark_purple"},
    {AppThemeId::lightPremium, "light_premium"},
    {AppThemeId::lightBlue, "light_blue"},
    {AppThemeId::amoledBlack, "amoled"},
}};

}  // namespace

std::string_view appThemeIdToDb(AppThemeId theme) { return storedTextOf(kTexts, theme); }

AppThemeId appThemeIdFromDb(std::optional<std::string_view> text) {
  // Missing and unknown texts both arrive as an empty optional, so "amoled_black" reads as
  // darkPremium, while "amoled" is found.
  return memberOfText(kTexts, text).value_or(AppThemeId::darkPremium);
}

}  // namespace tarvio::ui
