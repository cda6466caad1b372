/*
 * Spreads the colours of one palette over the fields that controls read. from() sets the colours
 * and text styles; radii, paddings, outline widths and label weights keep the defaults of the
 * struct. Hover, splash, selection and indicator tints are the palette's primaryRed at a low
 * opacity.
 */
#include "ui/theme/app_theme_data.h"

namespace tarvio::ui {
namespace {

// Takes the colour by value, so the palette's own stays as it is. The alpha is replaced, not
// multiplied: a half-opaque colour given 0.12 ends at 0.12.
QColor withAlpha(QColor colour, double alpha) {
  colour.setAlphaF(static_cast<float>(alpha));
  return colour;
}

}  // namespace

AppThemeData AppThemeData::from(const ThemePalette& p) {
  AppThemeData d;
  // The extension holds a pointer to `p`, not a copy, so the palette must outlive the theme.
  d.paletteExtension = AppPaletteExtension(p);
  d.dark = p.dark;
  // Qt has no seeded scheme: the scheme takes the palette's own colours.
  d.primary = p.primaryRed;
  d.onPrimary = Qt::white;
  d.surface = p.surfaceDark;
  d.onSurface = p.textPrimary;
  // The two upper container levels share the card colour, so they cannot be told apart by tone.
  d.surfaceContainerHighest = p.surfaceCard;
  d.surfaceContainerHigh = p.surfaceCard;
  d.surfaceContainer = p.surfaceDark;
  d.onSurfaceVariant = p.textSecondary;

  d.scaffoldBackground = p.backgroundDark;
  d.dividerColor = p.divider;
  d.focusColor = p.glow;
  d.hoverColor = withAlpha(p.primaryRed, 0.08);
  d.splashColor = withAlpha(p.primaryRed, 0.12);
  d.highlightColor = withAlpha(p.primaryRed, 0.12);

  d.appBarBackground = Qt::transparent;
  d.appBarForeground = p.textPrimary;
  // The bar itself is transparent, so the icon tone follows the palette's dark flag instead of a
  // bar colour.
  d.lightSystemBarIcons = p.dark;

  d.cardColor = p.surfaceCard;
  d.cardOutline = p.divider;
  d.dialogBackground = p.surfaceCard;

  d.navigationBarBackground = p.backgroundElevated;
  d.navigationBarIndicator = withAlpha(p.primaryRed, 0.2);
  d.navigationBarSelectedLabel = p.textPrimary;
  d.navigationBarLabel = p.textSecondary;
  d.navigationBarSelectedIcon = p.primaryRed;
  d.navigationBarIcon = p.textSecondary;

  d.railBackground = p.backgroundElevated;
  d.railSelectedIcon = p.primaryRed;
  d.railIcon = p.textSecondary;
  d.railIndicator = withAlpha(p.primaryRed, 0.2);

  d.inputFill = p.surfaceDark;
  d.inputLabel = p.textSecondary;
  d.inputHint = p.textMuted;
  d.inputBorder = p.divider;
  d.inputFocusedBorder = p.primaryRed;

  d.filledButtonBackground = p.primaryRed;
  d.filledButtonForeground = Qt::white;
  d.outlinedButtonForeground = p.textPrimary;
  d.outlinedButtonOutline = p.divider;

  d.sliderActiveTrack = p.primaryRed;
  d.sliderThumb = p.primaryRed;
  d.sliderInactiveTrack = p.divider;
  d.sliderOverlay = withAlpha(p.primaryRed, 0.15);
  d.listTileIcon = p.textSecondary;
  d.listTileText = p.textPrimary;
  d.listTileColor = Qt::transparent;
  d.listTileSelectedColor = withAlpha(p.primaryRed, 0.12);

  // The values are colour, weight, letter spacing and pixel size, in the order ThemeTextStyle
  // declares them; reordering its members would change their meaning here.
  d.headlineLarge = {p.textPrimary, 700, -0.5, 0};
  d.headlineMedium = {p.textPrimary, 600, 0, 0};
  d.titleLarge = {p.textPrimary, 600, 0, 0};
  d.titleMedium = {p.textPrimary, 500, 0, 0};
  d.bodyLarge = {p.textPrimary, 400, 0, 0};
  d.bodyMedium = {p.textSecondary, 400, 0, 0};
  // The one style that fixes its size, at 12 pixels; the others pass 0.
  d.bodySmall = {p.textMuted, 400, 0, 12};
  return d;
}

}  // namespace tarvio::ui
