#pragma once

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include "playback/surfaces/video_surface_item.h"

namespace tarvio::playback {

// A surface that keeps the picture of a playing player visible: while the player plays without
// a picture size it re-attaches every 350 ms (at most 14 times; the watch ends after 15 ticks),
// and once the size is known it attaches exactly once more. Every attach replaces the drawing.
// With `restartsStalledVideo`, every fourth of those re-attaches selects the video track anew
// instead: libmpv can leave a track switched on mid-playback without a single frame.
class StableMpvVideo : public tarvio::playback::VideoSurfaceItem {
  Q_OBJECT
  QML_ELEMENT
  // The output the engine draws at: 1280 by 720 (default) or the reduced 854 by 480.
  Q_PROPERTY(QSize outputSize READ outputSize WRITE setOutputSize NOTIFY outputSizeChanged)
  // Attaches to the current player since it became the bound one.
  Q_PROPERTY(int attachCount READ attachCount NOTIFY attached)
  // The configuration of the last attach: "no|false|854|480".
  Q_PROPERTY(QString fingerprint READ fingerprint NOTIFY attached)
  // The re-attach tick; tests shrink it.
  Q_PROPERTY(int noVideoInterval READ noVideoInterval WRITE setNoVideoInterval)
  // Off by default; the movie player turns it on.
  Q_PROPERTY(bool restartsStalledVideo READ restartsStalledVideo WRITE setRestartsStalledVideo)
  // Re-attaches that selected the video track anew.
  Q_PROPERTY(int restartCount READ restartCount NOTIFY attached)

 public:
  static constexpr int kNoVideoIntervalMs = 350;
  static constexpr int kMaxReattachTicks = 14;
  static constexpr int kWatchTicks = 15;
  static constexpr int kRestartEveryTicks = 4;

  explicit StableMpvVideo(QQuickItem* parent = nullptr);
  ~StableMpvVideo() override;

  QSize outputSize() const { return m_configuration.outputSize(); }
  void setOutputSize(QSize size);
  int attachCount() const { return m_attachCount; }
  QString fingerprint() const { return m_fingerprint; }
  int noVideoInterval() const { return m_noVideoTimer.interval(); }
  void setNoVideoInterval(int ms) { m_noVideoTimer.setInterval(ms); }
  bool restartsStalledVideo() const { return m_restartsStalledVideo; }
  void setRestartsStalledVideo(bool on) { m_restartsStalledVideo = on; }
  int restartCount() const { return m_restartCount; }
  bool dimensionsReady() const { return m_ready; }
  bool watching() const { return m_noVideoTimer.isActive(); }
  bool settled() const override { return m_ready && !watching(); }

 signals:
  void outputSizeChanged();
  void attached();

 protected:
  void sourceNotified() override;
  void sourceReplaced() override;
  bool blackWithoutBinding() const override { return true; }

 private:
  void synchronise(SurfacePlayer* player);
  void subscribe(SurfacePlayer* player);
  void cancelSubscriptions();
  void attach(SurfacePlayer* player);
  // An attach that selects the bound player's video track anew.
  void restart(SurfacePlayer* player);
  void onNoVideoTick();
  void onDimensionsReady(SurfacePlayer* player);
  static bool sizeUnknown(const SurfacePlayer* player);

  SurfaceConfiguration m_configuration;
  QString m_fingerprint;
  int m_attachCount = 0;
  int m_restartCount = 0;
  bool m_ready = false;
  bool m_restartsStalledVideo = false;
  QTimer m_noVideoTimer;
  int m_ticks = 0;
  QList<QMetaObject::Connection> m_subscriptions;
};

}  // namespace tarvio::playback
