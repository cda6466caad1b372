/*
 * Shows a player's video and replaces it with the next one without a gap. showPlayer() moves a
 * surface that has drawn to m_leaving and builds the new one beneath it; when the new surface
 * draws, onFrameDrawn() starts the settle timer, whose end drops the old picture. Subclasses
 * supply the surface through makeSurface() and choose the player in synchronise(), which follow()
 * ties to a preview's notifications.
 */
#include "playback/previews/preview_video_surface.h"

#include <utility>

#include <QQuickWindow>
#include <QSGRectangleNode>

#include "playback/app_video_controller.h"
#include "playback/previews/preview_notifier_source.h"
#include "playback/surfaces/app_video_surface_source.h"
#include "playback/surfaces/video_surface_item.h"

namespace tarvio::playback {

namespace {

// How long a new picture holds its size before the old one goes.
constexpr int kSettleMs = 300;

}  // namespace

PreviewVideoSurface::PreviewVideoSurface(QColor background, QQuickItem* parent)
    : QQuickItem(parent), m_background(background) {
  // Without this flag the scene graph would not call updatePaintNode().
  setFlag(ItemHasContents, true);
  setClip(true);
  m_settle.setSingleShot(true);
  m_settle.setInterval(kSettleMs);
  connect(&m_settle, &QTimer::timeout, this, [this] {
    // The player may have been swapped while the timer ran; if the newest surface has not drawn
    // yet, the old pictures stay.
    if (pictureShown()) dropLeaving();
  });
}

PreviewVideoSurface::~PreviewVideoSurface() {
  // Done by hand because members are destroyed before the base class deletes child items, so the
  // sources would otherwise go before their surfaces.
  m_settle.stop();
  dropLeaving();
  destroy(m_current);
}

bool PreviewVideoSurface::pictureShown() const {
  return m_current.surface && m_current.surface->frameDrawn();
}

const std::shared_ptr<AppVideoController>& PreviewVideoSurface::shownPlayer() const {
  return m_current.player;
}

void PreviewVideoSurface::destroy(Shown& shown) {
  // The surface first: it lets go of the source's player while both exist.
  delete shown.surface.data();
  shown.source.reset();
  shown.player.reset();
}

void PreviewVideoSurface::showPlayer(const std::shared_ptr<AppVideoController>& player) {
  if (player == m_current.player) return;
  // pictureShown() looks at the current surface only, so it can turn false during a swap while the
  // old picture is still visible.
  const bool wasShown = pictureShown();
  if (!player) {
    m_settle.stop();
    dropLeaving();
    destroy(m_current);
  } else {
    // The shown surface stays on top until the new one draws; one already waiting is replaced.
    if (m_current.surface && m_current.surface->frameDrawn()) {
      m_leaving.push_back(std::move(m_current));
    } else {
      // With A shown, B waiting and C requested, B is destroyed here and A stays in m_leaving
      // until C has settled.
      destroy(m_current);
    }
    m_current = Shown{};
    m_current.player = player;
    m_current.source = std::make_unique<AppVideoSurfaceSource>(
        player, AppVideoSurfaceSource::AfterDispose::lastPlayer);
    VideoSurfaceItem* surface = makeSurface();
    surface->setKeepsLastFrame(true);
    surface->setParentItem(this);
    // The front entry is the oldest leaving surface; it stays above the new one until
    // dropLeaving() removes it.
    if (!m_leaving.empty() && m_leaving.front().surface) {
      surface->stackBefore(m_leaving.front().surface);
    }
    surface->setSize(size());
    surface->setSource(m_current.source.get());
    m_current.surface = surface;
    // A surface already moved to m_leaving may still signal, so only the current one counts.
    connect(surface, &VideoSurfaceItem::frameDrawnChanged, this, [this, surface] {
      if (surface == m_current.surface) onFrameDrawn();
    });
  }
  if (wasShown != pictureShown()) emit pictureShownChanged();
}

void PreviewVideoSurface::onFrameDrawn() {
  emit pictureShownChanged();
  // A new player's video may restart once more after its first frame (the surface re-attaches
  // once the size is known): the old picture goes once the new one has held a frame a while.
  m_settle.stop();
  if (!pictureShown() || m_leaving.empty()) return;
  // An unexposed window shows no restart, so the old picture can go without the wait.
  if (!window() || !window()->isExposed()) {
    dropLeaving();
    return;
  }
  m_settle.start();
}

void PreviewVideoSurface::dropLeaving() {
  // The list is emptied before the deletions, so code they trigger finds no half-destroyed entries
  // in it.
  auto leaving = std::exchange(m_leaving, {});
  for (Shown& shown : leaving) destroy(shown);
}

void PreviewVideoSurface::follow(PreviewNotifierSource* preview) {
  disconnect(m_previewListener);
  if (preview) {
    m_previewListener =
        connect(preview, &PreviewNotifierSource::notified, this, &PreviewVideoSurface::synchronise);
  }
  // Catches up at once, since the preview may not notify again soon; with null this shows the
  // state without a preview.
  synchronise();
}

void PreviewVideoSurface::setShowing(const QString& showing) {
  if (showing == m_showing) return;
  m_showing = showing;
  emit showingChanged();
}

void PreviewVideoSurface::setBackgroundShown(bool shown) {
  if (shown == m_backgroundShown) return;
  m_backgroundShown = shown;
  update();
}

void PreviewVideoSurface::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  if (m_current.surface) m_current.surface->setSize(newGeometry.size());
  for (Shown& shown : m_leaving) {
    if (shown.surface) shown.surface->setSize(newGeometry.size());
  }
  update();
}

QSGNode* PreviewVideoSurface::updatePaintNode(QSGNode* node, UpdatePaintNodeData*) {
  // Deleting the node and returning null takes the rectangle out of the scene when the background
  // is off or the pane has no area.
  if (!m_backgroundShown || width() <= 0 || height() <= 0) {
    delete node;
    return nullptr;
  }
  auto* rect = static_cast<QSGRectangleNode*>(node);
  if (!rect) rect = window()->createRectangleNode();
  rect->setColor(m_background);
  rect->setRect(boundingRect());
  return rect;
}

}  // namespace tarvio::playback
