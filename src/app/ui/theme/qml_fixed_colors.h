#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "ui/theme/qml_app_theme.h"

namespace tarvio::ui {

// The colours that stay the same in every theme, for QML: what is drawn over a picture (light
// text, dark scrims), the cinematic amber and its pale text, the live rows' warning and
// information marks, the sign-in page's and the sports hub's own colours. The theme's own
// colours are AppTheme.palette's; any of them at an opacity is AppTheme.withAlpha(colour, a).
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
