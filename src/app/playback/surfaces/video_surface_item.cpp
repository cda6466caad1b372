#include "playback/surfaces/video_surface_item.h"

#include <utility>

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRectangleNode>

#include "playback/surfaces/mpv_render_item.h"
#include "playback/surfaces/mpv_video_output.h"
#include "playback/surfaces/surfaces_log.h"

namespace tarvio::playback {

VideoSurfaceItem::VideoSurfaceItem(QQuickItem* parent) : QQuickItem(parent) {
  setFlag(ItemHasContents, true);
  setClip(true);
  connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
          &VideoSurfaceItem::onApplicationStateChanged);
}

VideoSurfaceItem::~VideoSurfaceItem() { releasePicture(); }

void VideoSurfaceItem::releasePicture() {
  if (!m_picture) return;
  MpvRenderItem* picture = std::exchange(m_picture, nullptr);
  disconnect(picture, nullptr, this, nullptr);
  // The core's output decides when the drawing may go: after a newer drawing took over, or
  // after the engine switched video off when this was the last one.
  picture->output().retire(picture, m_boundPlayer);
}

void VideoSurfaceItem::setSource(VideoSurfaceSource* source) {
  if (source == m_source) return;
  disconnect(m_sourceListener);
  m_source = source;
  if (m_source) {
    m_sourceListener =
        connect(m_source, &VideoSurfaceSource::notified, this, [this] { sourceNotified(); });
  }
  sourceReplaced();
  emit sourceChanged();
}

void VideoSurfaceItem::setFitName(const QString& name) {
  const auto fit = videoFitFromName(name);
  if (!fit) {
    qCWarning(lcVideoSurface) << "unknown fit" << name << "- keeping" << fitName();
    return;
  }
  if (*fit == m_fit) return;
  m_fit = *fit;
  layoutPicture();
  emit fitChanged();
}

QSize VideoSurfaceItem::framebufferSize() const {
  return m_picture ? m_picture->framebufferSize() : QSize();
}

bool VideoSurfaceItem::pictureShown() const { return m_pictureShown; }

bool VideoSurfaceItem::frameDrawn() const {
  return m_pictureShown && m_picture && m_picture->frameDrawn();
}

void VideoSurfaceItem::bind(SurfacePlayer* player, const SurfaceConfiguration& configuration) {
  // A later binding of the same player and output re-attaches the existing output: the render
  // context stays (replacing it would leave the engine without one while it starts video), the
  // drawing gets a fresh framebuffer and the engine is asked for video again.
  if (player && player == m_boundPlayer && m_picture &&
      m_picture->outputSize() == configuration.outputSize()) {
    m_boundConfiguration = configuration;
    m_picture->renew();
    if (m_picture->renderContextCreated()) player->enableVideoOutput(configuration);
    layoutPicture();
    update();
    return;
  }
  unbind();
  if (!player) return;
  m_boundPlayer = player;
  m_boundConfiguration = configuration;
  m_bindingConnections.append(
      connect(player, &SurfacePlayer::widthChanged, this, &VideoSurfaceItem::layoutPicture));
  m_bindingConnections.append(
      connect(player, &SurfacePlayer::heightChanged, this, &VideoSurfaceItem::layoutPicture));
  m_bindingConnections.append(connect(player, &SurfacePlayer::disposed, this, [this] {
    if (!m_picture) return;
    if (m_keepsLastFrame) {
      m_picture->freeze();
      return;
    }
    // The drawing holds the core, and with it the stream: a disposed player lets go at once,
    // so its connection closes before the next one opens.
    releasePicture();
    layoutPicture();
    update();
  }));
  if (auto core = player->mpvCore()) {
    m_picture = new MpvRenderItem(std::move(core), configuration.outputSize(), this);
    m_picture->setVisible(false);
    connect(m_picture, &MpvRenderItem::renderContextReady, this, [this](bool ok) {
      if (ok && m_boundPlayer) m_boundPlayer->enableVideoOutput(m_boundConfiguration);
    });
    connect(m_picture, &MpvRenderItem::framebufferSizeChanged, this,
            &VideoSurfaceItem::framebufferSizeChanged);
    connect(m_picture, &MpvRenderItem::frameDrawnChanged, this,
            &VideoSurfaceItem::frameDrawnChanged);
  }
  layoutPicture();
  update();
}

void VideoSurfaceItem::restartVideo() {
  if (!m_boundPlayer || (m_picture && !m_picture->renderContextCreated())) return;
  if (m_picture) m_picture->renew();
  m_boundPlayer->restartVideoOutput(m_boundConfiguration);
  update();
}

void VideoSurfaceItem::unbind() {
  for (const auto& connection : m_bindingConnections) disconnect(connection);
  m_bindingConnections.clear();
  releasePicture();
  const bool hadBinding = m_boundPlayer != nullptr;
  m_boundPlayer = nullptr;
  layoutPicture();
  if (hadBinding) emit framebufferSizeChanged();
  update();
}

void VideoSurfaceItem::layoutPicture() {
  const bool sized = m_boundPlayer && m_boundPlayer->width() >= 1 && m_boundPlayer->height() > 0;
  if (m_picture) {
    const QSizeF picture =
        sized ? QSizeF(m_boundPlayer->width(), m_boundPlayer->height()) : QSizeF();
    m_picture->setPictureSize(picture);
    const QRectF rect = fitPicture(picture, boundingRect(), m_fit);
    m_picture->setPosition(rect.topLeft());
    m_picture->setSize(rect.size());
    m_picture->setVisible(sized);
  }
  const bool shown = sized;
  if (shown != m_pictureShown) {
    m_pictureShown = shown;
    emit pictureShownChanged();
    emit frameDrawnChanged();
  }
}

void VideoSurfaceItem::releaseResources() {
  releasePicture();
  QQuickItem::releaseResources();
}

void VideoSurfaceItem::itemChange(ItemChange change, const ItemChangeData& data) {
  QQuickItem::itemChange(change, data);
  // Back in a window after leaving one: draw the bound player again.
  if (change == ItemSceneChange && data.window && m_boundPlayer && !m_picture) {
    SurfacePlayer* player = m_boundPlayer;
    const SurfaceConfiguration configuration = m_boundConfiguration;
    unbind();
    bind(player, configuration);
  }
}

void VideoSurfaceItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
  QQuickItem::geometryChange(newGeometry, oldGeometry);
  layoutPicture();
  update();
}

QSGNode* VideoSurfaceItem::updatePaintNode(QSGNode* node, UpdatePaintNodeData*) {
  const bool black = hasBinding() || blackWithoutBinding();
  if (!black || width() <= 0 || height() <= 0) {
    delete node;
    return nullptr;
  }
  auto* rect = static_cast<QSGRectangleNode*>(node);
  if (!rect) {
    rect = window()->createRectangleNode();
    rect->setColor(Qt::black);
  }
  rect->setRect(boundingRect());
  return rect;
}

void VideoSurfaceItem::onApplicationStateChanged(Qt::ApplicationState state) {
  // Paused or detached: stop a playing picture; returning does not resume it.
  if (state != Qt::ApplicationSuspended && state != Qt::ApplicationHidden) return;
  if (m_boundPlayer && isShown() && m_boundPlayer->isPlaying()) m_boundPlayer->pause();
}

}  // namespace tarvio::playback
