#include "playback/surfaces/app_video_surface_source.h"

#include <QPointer>

namespace tarvio::playback {

AppVideoSurfaceSource::AppVideoSurfaceSource(std::shared_ptr<AppVideoController> controller,
                                             QObject* parent)
    : VideoSurfaceSource(parent), m_controller(std::move(controller)) {
  if (!m_controller) return;
  m_player = std::make_unique<MpvSurfacePlayer>(m_controller->mpvPlayer());
  QPointer<AppVideoSurfaceSource> alive(this);
  m_listener = m_controller->addListener([alive] {
    if (alive) emit alive->notified();
  });
}

AppVideoSurfaceSource::~AppVideoSurfaceSource() {
  if (m_controller) m_controller->removeListener(m_listener);
}

SurfacePlayer* AppVideoSurfaceSource::player() const {
  if (!m_controller || m_controller->isDisposed() || !m_controller->mpvPlayer()) return nullptr;
  return m_player.get();
}

QSizeF AppVideoSurfaceSource::pictureSize() const {
  if (!m_controller) return {};
  const PictureSize size = m_controller->value().size;
  return {size.width, size.height};
}

}  // namespace tarvio::playback
