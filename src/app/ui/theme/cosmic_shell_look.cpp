/*
 * Supplies the cosmic shell's palette, its panel colour and a theme carrying its values. wrapTheme
 * copies the theme it is given and writes the header's colour getters over the copy, so any field
 * it doesn't name keeps the caller's value and the argument stays untouched. The palette goes into
 * that copy as an extension, and QmlThemePalette::cosmic() shows the same object to QML.
 */
#include "ui/theme/cosmic_shell_look.h"

#include <algorithm>

namespace tarvio::ui {

const ThemePalette& CosmicShellLook::palette() {
  // Built on the first call and kept for the life of the program, because
  // QmlThemePalette::cosmic() holds its address. Values are 0xAARRGGBB: 0x55100814 is 0x100814 at
  // alpha 85 of 255, one third.
  static const ThemePalette cosmic{
      .primaryRed = QColor::fromRgba(0xFFF5A623),
      .accentGold = QColor::fromRgba(0xFFF5A623),
      .backgroundDark = QColor::fromRgba(0xFF050508),
      .backgroundElevated = QColor::fromRgba(0xFF100814),
      .surfaceDark = QColor::fromRgba(0x55100814),
      .surfaceCard = QColor::fromRgba(0x66100814),
      .textPrimary = QColor::fromRgba(0xFFF5F5F7),
      .textSecondary = QColor::fromRgba(0xFF94A8C4),
      .textMuted = QColor::fromRgba(0xFF5C6F8A),
      .divider = QColor::fromRgba(0x44F5A623),
      .glow = QColor::fromRgba(0x44F5A623),
      .dark = true,
      .heroColors = {QColor::fromRgba(0xFF100814), QColor::fromRgba(0xFF050508),
                     QColor::fromRgba(0xFF1A1208)},
  };
  return cosmic;
}

AppThemeData CosmicShellLook::wrapTheme(const AppThemeData& current) {
  AppThemeData d = current;
  // With an opaque scaffold the backdrop behind the pages would be hidden.
  d.scaffoldBackground = Qt::transparent;
  d.focusColor = focusColor();
  d.hoverColor = hoverColor();
  d.highlightColor = highlightColor();
  d.splashColor = splashColor();
  d.cardColor = cardColor();
  d.dialogBackground = dialogBackground();
  d.appBarBackground = appBarBackground();
  d.appBarForeground = appBarForeground();
  d.appBarScrolledUnderElevation = 0;
  d.navigationBarBackground = navigationBackground();
  d.navigationBarIndicator = navigationIndicator();
  d.navigationBarLabelSize = 11;
  d.navigationBarSelectedLabel = navigationSelectedLabel();
  d.navigationBarSelectedLabelWeight = 600;
  d.navigationBarLabel = navigationLabel();
  d.navigationBarLabelWeight = 500;
  d.navigationBarSelectedIcon = accent();
  d.navigationBarIcon = navigationLabel();
  d.paletteExtension = AppPaletteExtension(palette());
  d.listTileColor = Qt::transparent;
  d.listTileSelectedColor = selectedTileColor();
  d.inputFill = inputFill();
  d.inputRadius = inputRadius();
  d.inputFocusedBorder = inputFocusedBorder();
  d.inputBorder = inputEnabledBorder();
  d.primary = accent();
  d.surface = Qt::transparent;
  d.surfaceContainerHighest = Qt::transparent;
  d.surfaceContainerHigh = surfaceContainerHigh();
  d.surfaceContainer = surfaceContainer();
  return d;
}

QColor CosmicShellLook::panelColor(qreal opacity) {
  QColor colour(0x05, 0x08, 0x10);
  // setAlphaF expects 0 to 1, so 1.4 is first cut to 1 and -0.2 to 0.
  colour.setAlphaF(static_cast<float>(std::clamp(opacity, 0.0, 1.0)));
  return colour;
}

}  // namespace tarvio::ui
