#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tarvio::ui {

// The colours that stay the same in every theme, for QML: what is drawn over a picture (light
// text, dark scrims), the cinematic amber and its pale text, the live rows' warning and
// information marks. The theme's own colours are AppTheme.palette's.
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

 public:
  // Behind a picture: black.
  static QColor picture() { return QColor::fromRgba(0xFF000000); }
  // Text and marks over a picture: white.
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

  // White, black and amber at an opacity from 0 to 1.
  Q_INVOKABLE static QColor light(qreal opacity) { return withOpacity(onPicture(), opacity); }
  Q_INVOKABLE static QColor shade(qreal opacity) { return withOpacity(picture(), opacity); }
  Q_INVOKABLE static QColor amberAt(qreal opacity) { return withOpacity(amber(), opacity); }

 private:
  static QColor withOpacity(QColor color, qreal opacity) {
    color.setAlphaF(static_cast<float>(opacity));
    return color;
  }
};

}  // namespace tarvio::ui
