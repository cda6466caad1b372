/*
 * Gives the brightness choice its stored texts and its fallback for the shared toStored and
 * fromStored templates.
 */
#pragma once

#include "data/options/stored_text.h"

namespace tarvio::data {

// Light, dark, or the brightness the system asks for.
enum class AppThemeMode { light, dark, system };
inline constexpr AppThemeMode kAppThemeModes[] = {AppThemeMode::light, AppThemeMode::dark,
                                                  AppThemeMode::system};

template <>
struct StoredTexts<AppThemeMode> {
  using E = AppThemeMode;
  static constexpr std::array written{
      StoredEntry<E>{E::light, "light"},
      StoredEntry<E>{E::dark, "dark"},
      StoredEntry<E>{E::system, "system"},
  };
  static constexpr std::array<StoredEntry<E>, 0> alsoRead{};
  // A missing or unknown text reads as dark; following the system happens only when "system"
  // itself was stored.
  static constexpr E fallback = E::dark;
};

}  // namespace tarvio::data
