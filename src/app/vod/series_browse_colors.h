#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "ui/theme/qml_theme_palette.h"

namespace tarvio::vod {

// The episode browser's own colours: over the cosmic backdrop fixed tones, else the theme's.
class SeriesBrowseColors : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  Q_INVOKABLE static QColor focusRing(bool cosmic);
  Q_INVOKABLE static QColor tileSurface(bool cosmic, tarvio::ui::QmlThemePalette* palette);
  Q_INVOKABLE static QColor accent(bool cosmic, tarvio::ui::QmlThemePalette* palette);
};

}  // namespace tarvio::vod
