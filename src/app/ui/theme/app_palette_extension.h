#pragma once

#include "ui/theme/theme_palette.h"

namespace tarvio::ui {

// The palette carried by a built theme. Palettes are never blended: during a theme change the
// old palette stays until the new theme is in place.
class AppPaletteExtension {
 public:
  AppPaletteExtension() : AppPaletteExtension(ThemePalette::of(data::AppThemeId::darkPremium)) {}
  explicit AppPaletteExtension(const ThemePalette& palette) : m_palette(&palette) {}

  const ThemePalette& palette() const { return *m_palette; }
  // This extension, whatever `other` and `t` are.
  AppPaletteExtension lerp(const AppPaletteExtension* other, double t) const;

 private:
  const ThemePalette* m_palette;
};

}  // namespace tarvio::ui
