#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QSize>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "playback/surfaces/surface_configuration.h"
#include "playback/surfaces/video_fit.h"
#include "playback/surfaces/video_surface_source.h"

namespace tarvio::playback {

class MpvRenderItem;

// What every video surface shares: the source, the fit rule, the binding to one player (a child
// that draws the player's picture), black around the picture, and the pause when the application
// is suspended. Surfaces never start, stop or dispose a player. UI thread only.
class VideoSurfaceItem : public QQuickItem {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(
      tarvio::playback::VideoSurfaceSource* source READ source WRITE setSource NOTIFY sourceChanged)
  // "contain" (default), "cover", "fill", "fitWidth" or "fitHeight".
  Q_PROPERTY(QString fit READ fitName WRITE setFitName NOTIFY fitChanged)
  // The frame size the engine draws into; empty until the first frame of a binding.
  Q_PROPERTY(QSize framebufferSize READ framebufferSize NOTIFY framebufferSizeChanged)
  // The bound player's picture is on screen (a binding exists and the size is known).
  Q_PROPERTY(bool pictureShown READ pictureShown NOTIFY pictureShownChanged)
  // The picture holds a video frame of the bound player, not black.
  Q_PROPERTY(bool frameDrawn READ frameDrawn NOTIFY frameDrawnChanged)

 public:
  explicit VideoSurfaceItem(QQuickItem* parent = nullptr);
  ~VideoSurfaceItem() override;

  VideoSurfaceSource* source() const { return m_source; }
  void setSource(VideoSurfaceSource* source);

  VideoFit fit() const { return m_fit; }
  QString fitName() const { return videoFitName(m_fit); }
  void setFitName(const QString& name);

  QSize framebufferSize() const;
  bool pictureShown() const;
  bool frameDrawn() const;

  SurfacePlayer* boundPlayer() const { return m_boundPlayer; }

  // When the bound player is disposed and stays bound, keep its last frame on screen instead of
  // what the stopping engine draws (black). Off by default.
  bool keepsLastFrame() const { return m_keepsLastFrame; }
  // No re-attach of the bound player is due: its output is not restarted by this surface.
  virtual bool settled() const { return true; }
  void setKeepsLastFrame(bool keep) { m_keepsLastFrame = keep; }

 signals:
  void sourceChanged();
  void fitChanged();
  void framebufferSizeChanged();
  void pictureShownChanged();
  void frameDrawnChanged();

 protected:
  // Binds `player`: a new player or output replaces the drawing (the old one goes first); the
  // same player and output re-attach the existing one.
  void bind(SurfacePlayer* player, const SurfaceConfiguration& configuration);
  void unbind();
  // The bound player's video track selected anew, with a fresh framebuffer; waits for the
  // render context when the drawing has none yet (its arrival switches video on).
  void restartVideo();
  bool hasBinding() const { return m_boundPlayer != nullptr; }
  // Shown in a window: only then does a playing event re-attach.
  bool isShown() const { return window() != nullptr && isVisible(); }

  // The controller's listener: called on every notification of the current source.
  virtual void sourceNotified() = 0;
  // The source was replaced; the listener already moved to the new one.
  virtual void sourceReplaced() = 0;
  // Without a binding, draw black (true) or nothing (false).
  virtual bool blackWithoutBinding() const = 0;

  QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
  // Leaving the window (a delegate being removed, before its deletion): the drawing goes to the
  // core's output while the window still holds it, so its render context is handed over.
  void releaseResources() override;
  void itemChange(ItemChange change, const ItemChangeData& data) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

 private:
  void layoutPicture();
  // Hands the drawing to the core's output, which keeps it until it is no longer needed.
  void releasePicture();
  void onApplicationStateChanged(Qt::ApplicationState state);

  QPointer<VideoSurfaceSource> m_source;
  QMetaObject::Connection m_sourceListener;
  VideoFit m_fit = VideoFit::contain;
  QPointer<SurfacePlayer> m_boundPlayer;
  SurfaceConfiguration m_boundConfiguration;
  QList<QMetaObject::Connection> m_bindingConnections;
  MpvRenderItem* m_picture = nullptr;  // child, owned; replaced by every bind
  bool m_pictureShown = false;
  bool m_keepsLastFrame = false;
};

}  // namespace tarvio::playback
