/*
 * Turns a stream of live progress changes into spaced redraws: the first change arms a one-shot
 * timer, and the changes until it fires add nothing.
 */
#include "offline/offline_live_redraw.h"

#include <utility>

#include "offline/offline_download_providers.h"
#include "support/state/provider_container.h"

namespace tarvio::offline {

OfflineLiveRedraw::OfflineLiveRedraw(std::function<void()> redraw) : m_redraw(std::move(redraw)) {
  m_timer.setSingleShot(true);
  m_timer.setInterval(kIntervalMs);
  QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { m_redraw(); });
}

void OfflineLiveRedraw::listen(support::state::ProviderContainer& container) {
  m_live = container.listen(offlineDownloadLiveProgressProvider, [this](const auto&, const auto&) {
    // Restarting a running timer would push the redraw back on every chunk, so a steady transfer
    // might never redraw.
    if (!m_timer.isActive()) m_timer.start();
  });
}

void OfflineLiveRedraw::stop() {
  m_live.close();
  m_timer.stop();
}

}  // namespace tarvio::offline
