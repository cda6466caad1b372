#pragma once

#include <functional>

#include <QColor>
#include <QLinearGradient>

#include "data/options/app_theme_id.h"
#include "data/options/app_theme_mode.h"
#include "ui/theme/app_theme_data.h"
#include "ui/theme/theme_palette.h"

namespace tarvio::ui {

// The active theme: the id of the last build. The root builds the light theme first and the
// dark one last, so these getters answer the dark theme in use; the palette actually shown
// around an item comes from AppPaletteScope.
class AppTheme {
 public:
  // Records `id` as active and returns its theme.
  static AppThemeData build(data::AppThemeId id);
  static data::AppThemeId activeId();
  static const ThemePalette& palette();

  static QColor primaryRed() { return palette().primaryRed; }
  static QColor accentGold() { return palette().accentGold; }
  static QColor backgroundDark() { return palette().backgroundDark; }
  static QColor backgroundElevated() { return palette().backgroundElevated; }
  static QColor surfaceDark() { return palette().surfaceDark; }
  static QColor surfaceCard() { return palette().surfaceCard; }
  static QColor textPrimary() { return palette().textPrimary; }
  static QColor textSecondary() { return palette().textSecondary; }
  static QColor textMuted() { return palette().textMuted; }
  static QColor divider() { return palette().divider; }
  // Top-left to bottom-right through the three hero colours, in object-bounding coordinates.
  static QLinearGradient heroGradient();

  // The root's two themes for a chosen id: a light id stays light (else light premium), a dark
  // id stays dark (else dark premium).
  static data::AppThemeId lightThemeFor(data::AppThemeId chosen);
  static data::AppThemeId darkThemeFor(data::AppThemeId chosen);
  // The theme shown for a chosen id and mode; "system" follows the platform.
  static data::AppThemeId shownThemeFor(data::AppThemeId chosen, data::AppThemeMode mode,
                                        bool platformDark);
  // Builds the root's two themes in the root's order (light, then dark) and answers the shown
  // one's id.
  static data::AppThemeId buildRootThemes(data::AppThemeId chosen, data::AppThemeMode mode,
                                          bool platformDark);

  // Told after every build (the QML AppTheme follows the active id); one listener, null: none.
  static void setBuildListener(std::function<void()> listener);
};

}  // namespace tarvio::ui
