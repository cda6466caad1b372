#pragma once

#include <optional>
#include <string_view>

namespace tarvio::ui {

// The six colour themes, in the order the theme picker lists them.
enum class AppThemeId { darkPremium, darkBlue, darkPurple, lightPremium, lightBlue, amoledBlack };

inline constexpr AppThemeId kAppThemeIds[] = {AppThemeId::darkPremium, AppThemeId::darkBlue,
                                              AppThemeId::darkPurple,  AppThemeId::lightPremium,
                                              AppThemeId::lightBlue,   AppThemeId::amoledBlack};

// "dark_premium", "dark_blue", "dark_purple", "light_premium", "light_blue", "amoled".
std::string_view appThemeIdToDb(AppThemeId theme);
// Exact comparison; any other text, or none, reads as darkPremium.
AppThemeId appThemeIdFromDb(std::optional<std::string_view> text);

}  // namespace tarvio::ui
