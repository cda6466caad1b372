/*
 * Connects a controller to the video surfaces: its notifications go out as notified(), and
 * player() and pictureSize() read its state afresh on each call. The MpvSurfacePlayer wrapper is
 * made once, in the constructor. A source without a controller registers no listener and has no
 * player.
 */
#include "playback/surfaces/app_video_surface_source.h"

#include <QPointer>

namespace tarvio::playback {

AppVideoSurfaceSource::AppVideoSurfaceSource(std::shared_ptr<AppVideoController> controller,
                                             QObject* parent)
    : AppVideoSurfaceSource(std::move(controller), AfterDispose::none, parent) {}

AppVideoSurfaceSource::AppVideoSurfaceSource(std::shared_ptr<AppVideoController> controller,
                                             AfterDispose afterDispose, QObject* parent)
    : VideoSurfaceSource(parent),
      m_controller(std::move(controller)),
      m_afterDispose(afterDispose) {
  if (!m_controller) return;
  m_player = std::make_unique<MpvSurfacePlayer>(m_controller->mpvPlayer());
  // The guarded pointer turns null when this object is destroyed, so a late callback does nothing.
  QPointer<AppVideoSurfaceSource> alive(this);
  m_listener = m_controller->addListener([alive] {
    if (alive) emit alive->notified();
  });
}

AppVideoSurfaceSource::~AppVideoSurfaceSource() {
  // The controller is shared and may outlive this object; its listener must not stay behind.
  if (m_controller) m_controller->removeListener(m_listener);
}

SurfacePlayer* AppVideoSurfaceSource::player() const {
  if (!m_controller || !m_controller->mpvPlayer()) return nullptr;
  // A disposed controller still gives its player in lastPlayer mode, provided that mpvPlayer() is
  // not null.
  if (m_controller->isDisposed() && m_afterDispose == AfterDispose::none) return nullptr;
  return m_player.get();
}

QSizeF AppVideoSurfaceSource::pictureSize() const {
  // The default QSizeF is invalid (-1 by -1), which differs from a real size of 0 by 0.
  if (!m_controller) return {};
  const PictureSize size = m_controller->value().size;
  return {size.width, size.height};
}

}  // namespace tarvio::playback
