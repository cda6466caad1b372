#pragma once

#include <array>

#include <QColor>

#include "data/options/app_theme_id.h"

namespace tarvio::ui {

// The thirteen colours of one theme.
struct ThemePalette {
  QColor primaryRed;
  QColor accentGold;
  QColor backgroundDark;
  QColor backgroundElevated;
  QColor surfaceDark;
  QColor surfaceCard;
  QColor textPrimary;
  QColor textSecondary;
  QColor textMuted;
  QColor divider;
  QColor glow;
  bool dark = true;
  std::array<QColor, 3> heroColors;

  // The constant palette of a theme.
  static const ThemePalette& of(data::AppThemeId id);
};

}  // namespace tarvio::ui
