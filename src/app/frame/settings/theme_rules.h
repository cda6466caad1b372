#pragma once

#include "data/options/app_theme_id.h"
#include "data/options/app_theme_mode.h"

namespace tarvio::frame {

// Which themes the program holds and shows: a light theme choice pairs with the premium dark
// one, a dark choice with the premium light one; the mode picks one of the pair. The palettes
// themselves are the UI layer's.
class ThemeRules {
 public:
  struct Pair {
    data::AppThemeId light;
    data::AppThemeId dark;
    bool operator==(const Pair&) const = default;
  };
  static constexpr int kAnimationMs = 200;

  static bool isLight(data::AppThemeId id);
  static Pair pairOf(data::AppThemeId chosen);
  // The shown theme; `system` follows the platform's light or dark setting.
  static data::AppThemeId shown(data::AppThemeId chosen, data::AppThemeMode mode,
                                bool platformDark);
};

}  // namespace tarvio::frame
