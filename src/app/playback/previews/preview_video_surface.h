#pragma once

#include <memory>
#include <vector>

#include <QColor>
#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace tarvio::playback {

class AppVideoController;
class AppVideoSurfaceSource;
class PreviewNotifierSource;
class VideoSurfaceItem;

// What both preview panes share: a background colour, and the surface of the shown player over
// it. A new player's surface goes under the shown one, which stays (with the last frame of its
// player, disposed or not) until the new one draws, so a change never shows the background.
// The panes never start, stop or dispose a player. UI thread only.
class PreviewVideoSurface : public QQuickItem {
  Q_OBJECT
  QML_ANONYMOUS
  // What the pane shows: "background", "picture" or "placeholder".
  Q_PROPERTY(QString showing READ showing NOTIFY showingChanged)
  Q_PROPERTY(QColor backgroundColor READ backgroundColor CONSTANT)
  // The shown player's surface holds a frame of its picture.
  Q_PROPERTY(bool pictureShown READ pictureShown NOTIFY pictureShownChanged)

 public:
  ~PreviewVideoSurface() override;

  QString showing() const { return m_showing; }
  QColor backgroundColor() const { return m_background; }
  bool pictureShown() const;
  // The shown player (none: no picture).
  const std::shared_ptr<AppVideoController>& shownPlayer() const;
  // Surfaces kept until the shown one draws (tests).
  int leavingCount() const { return static_cast<int>(m_leaving.size()); }

 signals:
  void showingChanged();
  void pictureShownChanged();

 protected:
  PreviewVideoSurface(QColor background, QQuickItem* parent);

  // Shows `player` over the background (none: the picture goes at once).
  void showPlayer(const std::shared_ptr<AppVideoController>& player);
  void setShowing(const QString& showing);
  // Whether the background is drawn under the picture.
  void setBackgroundShown(bool shown);
  // Listens to `preview` (none: nothing) and synchronises now and on each of its notifications.
  void follow(PreviewNotifierSource* preview);
  // Reads the followed preview and shows what its rules say.
  virtual void synchronise() = 0;
  // A surface for a newly shown player, its source still unset.
  virtual VideoSurfaceItem* makeSurface() = 0;

  QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
  void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

 private:
  struct Shown {
    std::shared_ptr<AppVideoController> player;
    std::unique_ptr<AppVideoSurfaceSource> source;
    QPointer<VideoSurfaceItem> surface;
  };

  void onFrameDrawn();
  void dropLeaving();
  static void destroy(Shown& shown);

  QColor m_background;
  bool m_backgroundShown = true;
  QString m_showing = QStringLiteral("background");
  Shown m_current;
  std::vector<Shown> m_leaving;
  QTimer m_settle;
  QMetaObject::Connection m_previewListener;
};

}  // namespace tarvio::playback
