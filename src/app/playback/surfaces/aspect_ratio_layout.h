#pragma once

#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "data/options/playback_options.h"
#include "playback/surfaces/video_fit.h"

namespace tarvio::playback {

// Reads a stored mode text ("zoom", "fill", ...); anything unknown is automatic.
data::AspectRatioMode aspectRatioModeFromText(const QString& text);

// The fit rule the picture gets in each aspect-ratio mode.
VideoFit videoFitForMode(data::AspectRatioMode mode);

// The box a video child gets in `area`: a centred 16:9 or 4:3 box for ratio16x9 and ratio4x3,
// the whole area for every other mode.
QRectF aspectRatioModeBox(data::AspectRatioMode mode, const QRectF& area);

// True when the device is TV-class or the window is at least 720 logical pixels wide.
bool shouldUseTvVideoLayout(bool isTvDevice, double width);

// The identity of the surface an aspect-ratio layout builds: player, picture size ("1280x720")
// and mode name. A new key means a new surface.
QString aspectRatioSurfaceKey(const QString& playerKey, QSizeF pictureSize,
                              data::AspectRatioMode mode);

// The layout rules for QML; modes are given as their stored texts.
class AspectRatioLayout : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  Q_INVOKABLE QRectF box(const QString& mode, double width, double height) const;
  Q_INVOKABLE QString fit(const QString& mode) const;
  Q_INVOKABLE bool shouldUseTvVideoLayout(bool isTvDevice, double width) const;
  Q_INVOKABLE QString surfaceKey(const QString& playerKey, QSizeF pictureSize,
                                 const QString& mode) const;
};

}  // namespace tarvio::playback
