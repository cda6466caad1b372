/*
 * Ties the colour themes to the texts they are stored as, which lets the toStored, parseStored and
 * fromStored templates work on them.
 */
#pragma once

#include "data/options/stored_text.h"

namespace tarvio::data {

// The six colour themes, in the order the theme picker lists them.
enum class AppThemeId { darkPremium, darkBlue, darkPurple, lightPremium, lightBlue, amoledBlack };
inline constexpr AppThemeId kAppThemeIds[] = {AppThemeId::darkPremium, AppThemeId::darkBlue,
                                              AppThemeId::darkPurple,  AppThemeId::lightPremium,
                                              AppThemeId::lightBlue,   AppThemeId::amoledBlack};

template <>
struct StoredTexts<AppThemeId> {
  using E = AppThemeId;
  // toStored indexes this table by the member's numeric value: amoledBlack is value 5 and takes
  // the sixth text, "amoled", which is shorter than the member name.
  static constexpr std::array written{
      StoredEntry<E>{E::darkPremium, "dark_premium"},
      StoredEntry<E>{E::darkBlue, "dark_blue"},
      StoredEntry<E>{E::darkPurple, "dark_purple"},
      StoredEntry<E>{E::lightPremium, "light_premium"},
      StoredEntry<E>{E::lightBlue, "light_blue"},
      StoredEntry<E>{E::amoledBlack, "amoled"},
  };
  static constexpr std::array<StoredEntry<E>, 0> alsoRead{};
  static constexpr E fallback = E::darkPremium;
};

}  // namespace tarvio::data
