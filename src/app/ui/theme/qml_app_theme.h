#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "ui/theme/qml_theme_palette.h"

class QJSEngine;
class QQmlEngine;

namespace tarvio::ui {

// The active theme for QML (the id of the last build, as AppTheme's static getters answer it):
// its palette, the getters and the hero gradient's colours, and the look values of the built
// theme that our controls read. The palette shown around an item is AppPaletteScope's.
class QmlAppTheme : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(AppTheme)
  QML_SINGLETON
  Q_PROPERTY(QString themeId READ themeId NOTIFY themeChanged)
  Q_PROPERTY(tarvio::ui::QmlThemePalette* palette READ palette NOTIFY themeChanged)
  Q_PROPERTY(QColor hoverColor READ hoverColor NOTIFY themeChanged)
  Q_PROPERTY(QColor splashColor READ splashColor NOTIFY themeChanged)
  Q_PROPERTY(QColor indicatorColor READ indicatorColor NOTIFY themeChanged)
  Q_PROPERTY(QColor sliderOverlay READ sliderOverlay NOTIFY themeChanged)
  Q_PROPERTY(qreal cardRadius READ cardRadius CONSTANT)
  Q_PROPERTY(qreal cardOutlineWidth READ cardOutlineWidth CONSTANT)
  Q_PROPERTY(qreal inputRadius READ inputRadius CONSTANT)
  Q_PROPERTY(qreal buttonRadius READ buttonRadius CONSTANT)
  Q_PROPERTY(int inputPaddingHorizontal READ inputPaddingHorizontal CONSTANT)
  Q_PROPERTY(int inputPaddingVertical READ inputPaddingVertical CONSTANT)
  Q_PROPERTY(int buttonPaddingHorizontal READ buttonPaddingHorizontal CONSTANT)
  Q_PROPERTY(int buttonPaddingVertical READ buttonPaddingVertical CONSTANT)

 public:
  static QmlAppTheme* instance();
  static QmlAppTheme* create(QQmlEngine* engine, QJSEngine* scriptEngine);

  QString themeId() const;
  QmlThemePalette* palette() const;
  QColor hoverColor() const;
  QColor splashColor() const;
  QColor indicatorColor() const;
  QColor sliderOverlay() const;
  qreal cardRadius() const;
  qreal cardOutlineWidth() const;
  qreal inputRadius() const;
  qreal buttonRadius() const;
  int inputPaddingHorizontal() const;
  int inputPaddingVertical() const;
  int buttonPaddingHorizontal() const;
  int buttonPaddingVertical() const;

  // The colour at an opacity from 0 to 1, its red, green and blue kept (Qt.rgba's rounding).
  Q_INVOKABLE static QColor withAlpha(const QColor& colour, qreal alpha);
  // The window's own colour under every page: near white in a light theme, near black else.
  Q_INVOKABLE static QColor windowBackground(const QString& themeId);

 signals:
  void themeChanged();

 private:
  QmlAppTheme();
};

}  // namespace tarvio::ui
