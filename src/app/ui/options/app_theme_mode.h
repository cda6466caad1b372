#pragma once

#include <optional>
#include <string_view>

namespace tarvio::ui {

// Light, dark, or the brightness the system asks for.
enum class AppThemeMode { light, dark, system };

inline constexpr AppThemeMode kAppThemeModes[] = {AppThemeMode::light, AppThemeMode::dark,
                                                  AppThemeMode::system};

// Stored by member name: "light", "dark", "system".
std::string_view appThemeModeToDb(AppThemeMode mode);
// Exact comparison; any other text ("Light" included), or none, reads as dark.
AppThemeMode appThemeModeFromDb(std::optional<std::string_view> text);

}  // namespace tarvio::ui
