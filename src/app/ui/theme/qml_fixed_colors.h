#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "ui/theme/qml_app_theme.h"

namespace tarvio::ui {

// The colours that stay the same in every theme, for QML: what is drawn over a picture (light
// text, dark scrims), the cinematic amber and its pale text, the live rows' warning and
// information marks, the sign-in page's, the sports hub's, the shell's and the home's own colours.
// The theme's own colours are AppTheme.palette's; any of them at an opacity is
// AppTheme.withAlpha(colour, a).
class QmlFixedColors : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(FixedColors)
  QML_SINGLETON
  Q_PROPERTY(QColor picture READ picture CONSTANT)
  Q_PROPERTY(QColor onPicture READ onPicture CONSTANT)
  Q_PROPERTY(QColor amber READ amber CONSTANT)
  Q_PROPERTY(QColor amberPale READ amberPale CONSTANT)
  Q_PROPERTY(QColor coolWhite READ coolWhite CONSTANT)
  Q_PROPERTY(QColor alert READ alert CONSTANT)
  Q_PROPERTY(QColor alertFill READ alertFill CONSTANT)
  Q_PROPERTY(QColor alertText READ alertText CONSTANT)
  Q_PROPERTY(QColor errorText READ errorText CONSTANT)
  Q_PROPERTY(QColor info READ info CONSTANT)
  Q_PROPERTY(QColor infoText READ infoText CONSTANT)
  Q_PROPERTY(QColor greenAccent READ greenAccent CONSTANT)
  Q_PROPERTY(QColor orangeAccent READ orangeAccent CONSTANT)
  Q_PROPERTY(QColor redAccent READ redAccent CONSTANT)
  Q_PROPERTY(QColor onAir READ onAir CONSTANT)
  Q_PROPERTY(QColor hairline READ hairline CONSTANT)
  Q_PROPERTY(QColor focusRing READ focusRing CONSTANT)
  Q_PROPERTY(QColor quietText READ quietText CONSTANT)
  Q_PROPERTY(QColor signInField READ signInField CONSTANT)
  Q_PROPERTY(QColor signInBorder READ signInBorder CONSTANT)
  Q_PROPERTY(QColor signInButton READ signInButton CONSTANT)
  Q_PROPERTY(QColor gold READ gold CONSTANT)
  Q_PROPERTY(QColor goldDark READ goldDark CONSTANT)
  Q_PROPERTY(QColor onGold READ onGold CONSTANT)
  Q_PROPERTY(QColor liveGreen READ liveGreen CONSTANT)
  Q_PROPERTY(QColor liveGlow READ liveGlow CONSTANT)
  Q_PROPERTY(QColor pendingYellow READ pendingYellow CONSTANT)
  Q_PROPERTY(QColor sportBlue READ sportBlue CONSTANT)
  Q_PROPERTY(QColor networkBlue READ networkBlue CONSTANT)
  Q_PROPERTY(QColor qualifyBlue READ qualifyBlue CONSTANT)
  Q_PROPERTY(QColor relegationRed READ relegationRed CONSTANT)
  Q_PROPERTY(QColor tvBadge READ tvBadge CONSTANT)
  Q_PROPERTY(QColor sportTileTop READ sportTileTop CONSTANT)
  Q_PROPERTY(QColor sportTileBottom READ sportTileBottom CONSTANT)
  Q_PROPERTY(QColor worldCupHeroStart READ worldCupHeroStart CONSTANT)
  Q_PROPERTY(QColor worldCupHeroMiddle READ worldCupHeroMiddle CONSTANT)
  Q_PROPERTY(QColor worldCupHeroEnd READ worldCupHeroEnd CONSTANT)
  Q_PROPERTY(QColor sheetScrim READ sheetScrim CONSTANT)
  Q_PROPERTY(QColor sheetPanel READ sheetPanel CONSTANT)
  Q_PROPERTY(QColor sheetSecondaryText READ sheetSecondaryText CONSTANT)
  Q_PROPERTY(QColor sheetRow READ sheetRow CONSTANT)
  Q_PROPERTY(QColor sheetRowFocused READ sheetRowFocused CONSTANT)
  Q_PROPERTY(QColor checkGreen READ checkGreen CONSTANT)
  Q_PROPERTY(QColor cosmicBlue READ cosmicBlue CONSTANT)
  Q_PROPERTY(QColor cosmicBlueLight READ cosmicBlueLight CONSTANT)
  Q_PROPERTY(QColor cosmicBlueDeep READ cosmicBlueDeep CONSTANT)
  Q_PROPERTY(QColor cosmicLilac READ cosmicLilac CONSTANT)
  Q_PROPERTY(QColor cosmicViolet READ cosmicViolet CONSTANT)
  Q_PROPERTY(QColor cosmicMagenta READ cosmicMagenta CONSTANT)
  Q_PROPERTY(QColor nightTop READ nightTop CONSTANT)
  Q_PROPERTY(QColor nightMiddle READ nightMiddle CONSTANT)
  Q_PROPERTY(QColor railTop READ railTop CONSTANT)
  Q_PROPERTY(QColor railMiddle READ railMiddle CONSTANT)
  Q_PROPERTY(QColor railBottom READ railBottom CONSTANT)
  Q_PROPERTY(QColor cinemaRailTop READ cinemaRailTop CONSTANT)
  Q_PROPERTY(QColor cinemaRailMiddle READ cinemaRailMiddle CONSTANT)
  Q_PROPERTY(QColor cinemaRailBottom READ cinemaRailBottom CONSTANT)
  Q_PROPERTY(QColor heroShadeStart READ heroShadeStart CONSTANT)
  Q_PROPERTY(QColor heroShadeMiddle READ heroShadeMiddle CONSTANT)
  Q_PROPERTY(QColor heroShadeEnd READ heroShadeEnd CONSTANT)
  Q_PROPERTY(QColor heroCover READ heroCover CONSTANT)
  Q_PROPERTY(QColor liveCardMiddle READ liveCardMiddle CONSTANT)
  Q_PROPERTY(QColor cinemaTile READ cinemaTile CONSTANT)
  Q_PROPERTY(QColor cinemaTileTop READ cinemaTileTop CONSTANT)
  Q_PROPERTY(QColor cinemaTileBottom READ cinemaTileBottom CONSTANT)
  Q_PROPERTY(QColor cinemaPoster READ cinemaPoster CONSTANT)
  Q_PROPERTY(QColor cinemaTrack READ cinemaTrack CONSTANT)
  Q_PROPERTY(QColor amberLabel READ amberLabel CONSTANT)
  Q_PROPERTY(QColor onAmber READ onAmber CONSTANT)
  Q_PROPERTY(QColor cinemaMuted READ cinemaMuted CONSTANT)
  Q_PROPERTY(QColor cinemaSecondary READ cinemaSecondary CONSTANT)
  Q_PROPERTY(QColor heroIdleText READ heroIdleText CONSTANT)
  Q_PROPERTY(QColor heroPlotText READ heroPlotText CONSTANT)
  Q_PROPERTY(QColor filmMark READ filmMark CONSTANT)
  Q_PROPERTY(QColor liveRed READ liveRed CONSTANT)
  Q_PROPERTY(QColor liveRedDeep READ liveRedDeep CONSTANT)
  Q_PROPERTY(QColor genreLane READ genreLane CONSTANT)
  Q_PROPERTY(QColor liveLane READ liveLane CONSTANT)
  Q_PROPERTY(QColor posterBlank READ posterBlank CONSTANT)
  Q_PROPERTY(QColor classicCard READ classicCard CONSTANT)
  Q_PROPERTY(QColor classicIcon READ classicIcon CONSTANT)
  Q_PROPERTY(QColor classicSecondary READ classicSecondary CONSTANT)
  Q_PROPERTY(QColor titleBar READ titleBar CONSTANT)
  Q_PROPERTY(QColor titleBarText READ titleBarText CONSTANT)
  Q_PROPERTY(QColor closeHover READ closeHover CONSTANT)
  Q_PROPERTY(QColor tabBar READ tabBar CONSTANT)
  Q_PROPERTY(QColor tabBarSelected READ tabBarSelected CONSTANT)
  Q_PROPERTY(QColor snack READ snack CONSTANT)
  Q_PROPERTY(QColor quickSheet READ quickSheet CONSTANT)
  Q_PROPERTY(QColor exitOrange READ exitOrange CONSTANT)
  Q_PROPERTY(QColor exitOrangeFill READ exitOrangeFill CONSTANT)
  Q_PROPERTY(QColor exitOrangeText READ exitOrangeText CONSTANT)
  Q_PROPERTY(QColor paleBlue READ paleBlue CONSTANT)
  Q_PROPERTY(QColor hintGold READ hintGold CONSTANT)
  Q_PROPERTY(QColor hintGoldPale READ hintGoldPale CONSTANT)
  Q_PROPERTY(QColor helpBarFill READ helpBarFill CONSTANT)
  Q_PROPERTY(QColor versionGreen READ versionGreen CONSTANT)
  Q_PROPERTY(QColor versionGreenText READ versionGreenText CONSTANT)
  Q_PROPERTY(QColor headingGold READ headingGold CONSTANT)
  Q_PROPERTY(QColor focusGold READ focusGold CONSTANT)
  Q_PROPERTY(QColor errorMark READ errorMark CONSTANT)

 public:
  // Behind a picture: black.
  static QColor picture() { return QColor::fromRgba(0xFF000000); }
  // Text and marks over a picture or a fixed dark surface: white.
  static QColor onPicture() { return QColor::fromRgba(0xFFFFFFFF); }
  static QColor amber() { return QColor::fromRgba(0xFFF5A623); }
  static QColor amberPale() { return QColor::fromRgba(0xFFFFE9A8); }
  static QColor coolWhite() { return QColor::fromRgba(0xFFF0F6FF); }
  static QColor alert() { return QColor::fromRgba(0xFFE53945); }
  static QColor alertFill() { return QColor::fromRgbF(0.9F, 0.2F, 0.25F, 0.18F); }
  static QColor alertText() { return QColor::fromRgba(0xFFFFD6DA); }
  static QColor errorText() { return QColor::fromRgba(0xFFFF8A80); }
  static QColor info() { return QColor::fromRgba(0xFF4A90E2); }
  static QColor infoText() { return QColor::fromRgba(0xFF9CC3F0); }
  // The account card's status and expiry marks.
  static QColor greenAccent() { return QColor::fromRgba(0xFF69F0AE); }
  static QColor orangeAccent() { return QColor::fromRgba(0xFFFFAB40); }
  static QColor redAccent() { return QColor::fromRgba(0xFFFF5252); }
  // The programme on air in the guide sheets ("ACUM"): green.
  static QColor onAir() { return QColor::fromRgba(0xFF34C759); }
  // A thin white rule over a dark surface.
  static QColor hairline() { return QColor::fromRgba(0x22FFFFFF); }
  // The pale ring of a focused tile on the sports hub.
  static QColor focusRing() { return QColor::fromRgba(0xFFE2E8F0); }
  // Hints and placeholders on the window's own dark surface.
  static QColor quietText() { return QColor::fromRgba(0xFF8A8A99); }
  // The sign-in page's fields and button, on the window's dark surface in every theme.
  static QColor signInField() { return QColor::fromRgba(0xFF1C1C24); }
  static QColor signInBorder() { return QColor::fromRgba(0xFF3A3A48); }
  static QColor signInButton() { return QColor::fromRgba(0xFF2E2E3A); }
  // The sports hub: trophies and leaders in gold, live in green, pending in yellow.
  static QColor gold() { return QColor::fromRgba(0xFFD4AF37); }
  static QColor goldDark() { return QColor::fromRgba(0xFFB8860B); }
  static QColor onGold() { return QColor::fromRgba(0xFF1A1A1A); }
  static QColor liveGreen() { return QColor::fromRgba(0xFF81C784); }
  static QColor liveGlow() { return QColor::fromRgba(0xFF66BB6A); }
  static QColor pendingYellow() { return QColor::fromRgba(0xFFFFCA28); }
  static QColor sportBlue() { return QColor::fromRgba(0xFF5EC8FF); }
  static QColor networkBlue() { return QColor::fromRgba(0xFF64B5F6); }
  // The standings' qualification and relegation marks.
  static QColor qualifyBlue() { return QColor::fromRgba(0xFF4A90D9); }
  static QColor relegationRed() { return QColor::fromRgba(0xFFE74C3C); }
  static QColor tvBadge() { return QColor::fromRgba(0xFF455A64); }
  // An event tile's gradient, top to bottom, where the event gives none.
  static QColor sportTileTop() { return QColor::fromRgba(0xFF1A2740); }
  static QColor sportTileBottom() { return QColor::fromRgba(0xFF0B1220); }
  // The World Cup hero's pitch to bronze.
  static QColor worldCupHeroStart() { return QColor::fromRgba(0xFF0A2218); }
  static QColor worldCupHeroMiddle() { return QColor::fromRgba(0xFF123D28); }
  static QColor worldCupHeroEnd() { return QColor::fromRgba(0xFF8B7340); }
  // A player's modal sheet over the picture (the audio tracks): its scrim, panel and rows.
  static QColor sheetScrim() { return QColor::fromRgba(0xA0000000); }
  static QColor sheetPanel() { return QColor::fromRgba(0xFF1C1F26); }
  static QColor sheetSecondaryText() { return QColor::fromRgba(0xFFB8BDC8); }
  static QColor sheetRow() { return QColor::fromRgba(0xFF252932); }
  static QColor sheetRowFocused() { return QColor::fromRgba(0xFF2E3440); }
  static QColor checkGreen() { return QColor::fromRgba(0xFF43C463); }

  // The cosmic look's blues: the premium rail, its brand and the home's cards.
  static QColor cosmicBlue() { return QColor::fromRgba(0xFF5EC8FF); }
  static QColor cosmicBlueLight() { return QColor::fromRgba(0xFF8FE8FF); }
  static QColor cosmicBlueDeep() { return QColor::fromRgba(0xFF2B7FFF); }
  // Where the boot bar's lit connector ends.
  static QColor cosmicLilac() { return QColor::fromRgba(0xFF9C59FF); }
  // The rail's violet glow and the promotion card's violet-to-magenta ends.
  static QColor cosmicViolet() { return QColor::fromRgba(0xFF6D28D9); }
  static QColor cosmicMagenta() { return QColor::fromRgba(0xFFBE185D); }
  // The cosmic night behind the cinematic shell, top and middle (then CosmicShellTheme.background).
  static QColor nightTop() { return QColor::fromRgba(0xFF1A1030); }
  static QColor nightMiddle() { return QColor::fromRgba(0xFF0B0814); }
  // The premium rail's panel, top to bottom.
  static QColor railTop() { return QColor::fromRgba(0xFF101828); }
  static QColor railMiddle() { return QColor::fromRgba(0xFF0B111D); }
  static QColor railBottom() { return QColor::fromRgba(0xFF060A12); }
  // The warm darks of the cinema chrome: the rail's panel top to bottom (translucent over the
  // cosmic backdrop), the continue card's darkening from left to right over its backdrop, the
  // hero's cover and the live card behind their pictures, the poster tiles' blanks and the
  // continue card's poster and progress track.
  static QColor cinemaRailTop() { return QColor::fromRgba(0xFF100E0C); }
  static QColor cinemaRailMiddle() { return QColor::fromRgba(0xFF0A0908); }
  static QColor cinemaRailBottom() { return QColor::fromRgba(0xFF070608); }
  static QColor heroShadeStart() { return QColor::fromRgba(0xF0050508); }
  static QColor heroShadeMiddle() { return QColor::fromRgba(0xE00A0908); }
  static QColor heroShadeEnd() { return QColor::fromRgba(0xD0141210); }
  static QColor heroCover() { return QColor::fromRgba(0xFF0B0A10); }
  static QColor liveCardMiddle() { return QColor::fromRgba(0xFF0A0C14); }
  static QColor cinemaTile() { return QColor::fromRgba(0xFF1C1712); }
  static QColor cinemaTileTop() { return QColor::fromRgba(0xFF2A2018); }
  static QColor cinemaTileBottom() { return QColor::fromRgba(0xFF120D09); }
  static QColor cinemaPoster() { return QColor::fromRgba(0xFF1C1A17); }
  static QColor cinemaTrack() { return QColor::fromRgba(0xFF2E2A26); }
  // Amber's companions: the hero buttons' pale label, and the ink of text and rims on amber.
  static QColor amberLabel() { return QColor::fromRgba(0xFFFFD89A); }
  static QColor onAmber() { return QColor::fromRgba(0xFF1A080C); }
  // The cinema's greys: quiet and secondary texts, the hero's idle and plot lines, the film mark.
  static QColor cinemaMuted() { return QColor::fromRgba(0xFF71717A); }
  static QColor cinemaSecondary() { return QColor::fromRgba(0xFFA1A1AA); }
  static QColor heroIdleText() { return QColor::fromRgba(0xFF9A9AA6); }
  static QColor heroPlotText() { return QColor::fromRgba(0xFFB8BCC6); }
  static QColor filmMark() { return QColor::fromRgba(0xFF7A7A7A); }
  // The live marks of the home: the live card's tag and the hero's badge.
  static QColor liveRed() { return QColor::fromRgba(0xFFE53935); }
  static QColor liveRedDeep() { return QColor::fromRgba(0xFFD32F2F); }
  // The home lanes' gutter names: the genre lanes in sky blue, the live lane in mint.
  static QColor genreLane() { return QColor::fromRgba(0xFF7DD3FC); }
  static QColor liveLane() { return QColor::fromRgba(0xFF7DFFB0); }
  // A grid poster tile's card under its picture.
  static QColor posterBlank() { return QColor::fromRgba(0xFF1A1A22); }
  // The classic home's last-channel card and its marks.
  static QColor classicCard() { return QColor::fromRgba(0xFF161A26); }
  static QColor classicIcon() { return QColor::fromRgba(0xFFC8CBE0); }
  static QColor classicSecondary() { return QColor::fromRgba(0xFFB8BDD0); }
  // The shell's own chrome: the title bar, its close button under the pointer, the narrow
  // window's bottom tabs, the snack bar and the settings quick-access sheet.
  static QColor titleBar() { return QColor::fromRgba(0xFF1A0E18); }
  static QColor titleBarText() { return QColor::fromRgba(0xFFE6E1EA); }
  static QColor closeHover() { return QColor::fromRgba(0xFFC42B1C); }
  static QColor tabBar() { return QColor::fromRgba(0xFF0B0B14); }
  static QColor tabBarSelected() { return QColor::fromRgba(0xFF1D2033); }
  static QColor snack() { return QColor::fromRgba(0xFF2A2D40); }
  static QColor quickSheet() { return QColor::fromRgba(0xFF15151F); }
  // The exit entries: the rail's in orange, the narrow settings page's in pale blue.
  static QColor exitOrange() { return QColor::fromRgba(0xFFFF9F43); }
  static QColor exitOrangeFill() { return QColor::fromRgba(0xFFFF9933); }
  static QColor exitOrangeText() { return QColor::fromRgba(0xFFFFC58A); }
  static QColor paleBlue() { return QColor::fromRgba(0xFF90CAF9); }
  // The key hint bar: its gold, the keys' pale gold, its translucent fill and the version chip.
  static QColor hintGold() { return QColor::fromRgba(0xFFF5B342); }
  static QColor hintGoldPale() { return QColor::fromRgba(0xFFF5D08A); }
  static QColor helpBarFill() { return QColor::fromRgbF(0.05F, 0.05F, 0.08F, 0.78F); }
  static QColor versionGreen() { return QColor::fromRgba(0xFF33BF66); }
  static QColor versionGreenText() { return QColor::fromRgba(0xFF7EE2A0); }
  // The shell's lists: headings and bullets in gold, a focused row's warm glow.
  static QColor headingGold() { return QColor::fromRgba(0xFFE8B04B); }
  static QColor focusGold() { return QColor::fromRgba(0xFFFFCC66); }
  // The splash's sign-in error mark.
  static QColor errorMark() { return QColor::fromRgba(0xFFE5484D); }

  // White, black and amber at an opacity from 0 to 1.
  Q_INVOKABLE static QColor light(qreal opacity) {
    return QmlAppTheme::withAlpha(onPicture(), opacity);
  }
  Q_INVOKABLE static QColor shade(qreal opacity) {
    return QmlAppTheme::withAlpha(picture(), opacity);
  }
  Q_INVOKABLE static QColor amberAt(qreal opacity) {
    return QmlAppTheme::withAlpha(amber(), opacity);
  }
};

}  // namespace tarvio::ui
