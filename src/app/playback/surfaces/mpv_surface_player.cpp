#include "playback/surfaces/mpv_surface_player.h"

#include <QCoro/QCoroTask>
#include <exception>

#include "playback/surfaces/surfaces_log.h"

namespace tarvio::playback {

namespace {

// Runs on its own; a disposed or refusing player only leaves the surface black.
QCoro::Task<void> switchVideoOn(QPointer<MpvPlayer> player, SurfaceConfiguration configuration) {
  try {
    if (!player || player->isDisposed()) co_return;
    if (player->getString("vo") != QStringLiteral("libmpv")) {
      co_await player->setString("vo", QStringLiteral("libmpv"));
    }
    if (!player || player->isDisposed()) co_return;
    co_await player->setString("hwdec", configuration.hwdec);
    if (!player || player->isDisposed()) co_return;
    if (!player->getString("current-vo")) co_await player->setString("vid", QStringLiteral("no"));
    if (!player || player->isDisposed()) co_return;
    co_await player->enableVideo();
  } catch (const std::exception& e) {
    qCInfo(lcVideoSurface) << "video output not switched on:" << e.what();
  }
}

}  // namespace

MpvSurfacePlayer::MpvSurfacePlayer(MpvPlayer* player, QObject* parent)
    : SurfacePlayer(parent), m_player(player) {
  if (!player) return;
  connect(player, &MpvPlayer::widthChanged, this, &SurfacePlayer::widthChanged);
  connect(player, &MpvPlayer::heightChanged, this, &SurfacePlayer::heightChanged);
  connect(player, &MpvPlayer::playingChanged, this, &SurfacePlayer::playingChanged);
}

int MpvSurfacePlayer::width() const { return m_player ? m_player->state().width : 0; }

int MpvSurfacePlayer::height() const { return m_player ? m_player->state().height : 0; }

bool MpvSurfacePlayer::isPlaying() const { return m_player && m_player->state().playing; }

std::shared_ptr<mpv_handle> MpvSurfacePlayer::mpvCore() const {
  return m_player ? m_player->handle() : nullptr;
}

void MpvSurfacePlayer::enableVideoOutput(const SurfaceConfiguration& configuration) {
  switchVideoOn(m_player, configuration);
}

void MpvSurfacePlayer::pause() {
  if (!m_player || m_player->isDisposed()) return;
  [](QPointer<MpvPlayer> player) -> QCoro::Task<void> {
    try {
      if (player) co_await player->pause();
    } catch (const std::exception& e) {
      qCInfo(lcVideoSurface) << "pause on suspend failed:" << e.what();
    }
  }(m_player);
}

}  // namespace tarvio::playback
