#pragma once

#include <QColor>

#include "ui/theme/app_palette_extension.h"

namespace tarvio::ui {

// One text style of the theme: size 0 keeps the control's own size.
struct ThemeTextStyle {
  QColor color;
  int weight = 400;
  double letterSpacing = 0;
  int pixelSize = 0;
};

// What a built theme gives our controls: the colour scheme and the look of each kind of
// control, all from one palette.
struct AppThemeData {
  bool dark = true;
  // Colour scheme.
  QColor primary;
  QColor onPrimary;
  QColor surface;
  QColor onSurface;
  QColor surfaceContainerHighest;
  QColor surfaceContainerHigh;
  QColor surfaceContainer;
  QColor onSurfaceVariant;
  // Page.
  QColor scaffoldBackground;
  QColor dividerColor;
  QColor focusColor;
  QColor hoverColor;
  QColor splashColor;
  QColor highlightColor;
  // App bar.
  QColor appBarBackground;
  QColor appBarForeground;
  bool appBarCentredTitle = false;
  bool lightSystemBarIcons = true;
  double appBarScrolledUnderElevation = 3;
  // Cards.
  QColor cardColor;
  double cardRadius = 16;
  double cardOutlineWidth = 0.5;
  QColor cardOutline;
  // Dialogs.
  QColor dialogBackground;
  // Phone tabs.
  QColor navigationBarBackground;
  QColor navigationBarIndicator;
  int navigationBarLabelSize = 12;
  QColor navigationBarSelectedLabel;
  QColor navigationBarLabel;
  int navigationBarSelectedLabelWeight = 600;
  int navigationBarLabelWeight = 400;
  QColor navigationBarSelectedIcon;
  QColor navigationBarIcon;
  // Side rail.
  QColor railBackground;
  QColor railSelectedIcon;
  QColor railIcon;
  QColor railIndicator;
  // Text inputs.
  QColor inputFill;
  int inputPaddingHorizontal = 20;
  int inputPaddingVertical = 18;
  QColor inputLabel;
  QColor inputHint;
  double inputRadius = 14;
  QColor inputBorder;
  QColor inputFocusedBorder;
  double inputFocusedBorderWidth = 2;
  // Buttons.
  QColor filledButtonBackground;
  QColor filledButtonForeground;
  int filledButtonPaddingHorizontal = 32;
  int filledButtonPaddingVertical = 16;
  double buttonRadius = 14;
  QColor outlinedButtonForeground;
  QColor outlinedButtonOutline;
  // Slider and list rows.
  QColor sliderActiveTrack;
  QColor sliderThumb;
  QColor sliderInactiveTrack;
  QColor sliderOverlay;
  QColor listTileIcon;
  QColor listTileText;
  QColor listTileColor;
  QColor listTileSelectedColor;
  // Text styles.
  ThemeTextStyle headlineLarge;
  ThemeTextStyle headlineMedium;
  ThemeTextStyle titleLarge;
  ThemeTextStyle titleMedium;
  ThemeTextStyle bodyLarge;
  ThemeTextStyle bodyMedium;
  ThemeTextStyle bodySmall;

  AppPaletteExtension paletteExtension;

  // The theme of one palette.
  static AppThemeData from(const ThemePalette& palette);
};

}  // namespace tarvio::ui
