#pragma once

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "playback/surfaces/surface_player.h"

namespace tarvio::playback {

// The face of a video controller that a surface is given: the controller's current libmpv player
// (none before it has one or after disposal) and its notifications. UI thread only.
class VideoSurfaceSource : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("A video surface source comes from a player controller")
  Q_PROPERTY(QString playerKey READ playerKey NOTIFY notified)
  Q_PROPERTY(QSizeF pictureSize READ pictureSize NOTIFY notified)

 public:
  using QObject::QObject;
  ~VideoSurfaceSource() override;

  virtual SurfacePlayer* player() const = 0;
  // The picture size of the controller's published value (0 by 0 while unknown).
  virtual QSizeF pictureSize() const = 0;

  // Identifies the current player ("" without one); a new player gives a new key.
  QString playerKey() const;

 signals:
  // The controller called its listeners (initialised, picture size, error, new player).
  void notified();
};

}  // namespace tarvio::playback
