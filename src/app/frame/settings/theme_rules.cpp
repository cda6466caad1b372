/*
 * Turns one stored theme choice into a light and dark pair and picks the one to show.
 */
#include "frame/settings/theme_rules.h"

namespace tarvio::frame {

using data::AppThemeId;
using data::AppThemeMode;

bool ThemeRules::isLight(AppThemeId id) {
  // An id not named here counts as dark, so a new light theme must be added to this test.
  return id == AppThemeId::lightPremium || id == AppThemeId::lightBlue;
}

ThemeRules::Pair ThemeRules::pairOf(AppThemeId chosen) {
  if (isLight(chosen)) return {chosen, AppThemeId::darkPremium};
  return {AppThemeId::lightPremium, chosen};
}

AppThemeId ThemeRules::shown(AppThemeId chosen, AppThemeMode mode, bool platformDark) {
  const Pair pair = pairOf(chosen);
  switch (mode) {
    case AppThemeMode::light:
      return pair.light;
    case AppThemeMode::dark:
      return pair.dark;
    case AppThemeMode::system:
      break;
  }
  // With lightBlue chosen and a dark platform, the pair is {lightBlue, darkPremium} and
  // darkPremium is shown.
  return platformDark ? pair.dark : pair.light;
}

}  // namespace tarvio::frame
