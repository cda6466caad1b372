#include "playback/surfaces/mpv_surface_player.h"

#include <exception>
#include <utility>

#include <QCoro/QCoroTask>

#include "playback/surfaces/mpv_video_output.h"
#include "playback/surfaces/surfaces_log.h"

namespace tarvio::playback {

namespace {

// Runs on its own; a disposed or refusing player only leaves the surface black. Each step
// first checks that no later request (another attach, or the switch-off) came meanwhile. Reads
// only the player's mirrored state: no blocking call into libmpv on the UI thread.
QCoro::Task<void> switchVideoOn(QPointer<MpvSurfacePlayer> surfacePlayer, quint64 request,
                                SurfaceConfiguration configuration, bool reselect) {
  auto current = [&]() -> MpvPlayer* {
    if (!surfacePlayer || surfacePlayer->outputRequest() != request) return nullptr;
    MpvPlayer* player = surfacePlayer->mpvPlayer();
    return player && !player->isDisposed() ? player : nullptr;
  };
  try {
    if (!current()) co_return;
    // The mirrored output name lags behind the engine (it arrives after the picture size, and
    // is empty while an output starts), so only a new render context restarts the track.
    const std::weak_ptr<MpvVideoOutput> output = MpvVideoOutput::of(current()->handle());
    const auto restartPending = [&] {
      const auto o = output.lock();
      return o && o->restartPending();
    };
    // `reselect`: the output of this context was switched on already and gave no picture.
    if (restartPending() || reselect) {
      if (restartPending() && current()->state().videoOutput != QStringLiteral("libmpv")) {
        co_await current()->setString("vo", QStringLiteral("libmpv"));
        if (!current()) co_return;
        co_await current()->setString("hwdec", configuration.hwdec);
        if (!current()) co_return;
      }
      co_await current()->setString("vid", QStringLiteral("no"));
      if (!current()) co_return;
      if (const auto o = output.lock()) o->restartDone();
    }
    co_await current()->enableVideo();
  } catch (const std::exception& e) {
    qCInfo(lcVideoSurface) << "video output not switched on:" << e.what();
  }
}

QCoro::Task<void> switchVideoOff(QPointer<MpvPlayer> player, std::function<void()> done) {
  try {
    if (player && !player->isDisposed()) co_await player->setString("vid", QStringLiteral("no"));
  } catch (const std::exception& e) {
    qCInfo(lcVideoSurface) << "video output not switched off:" << e.what();
  }
  done();
}

}  // namespace

MpvSurfacePlayer::MpvSurfacePlayer(MpvPlayer* player, QObject* parent)
    : SurfacePlayer(parent), m_player(player) {
  if (!player) return;
  connect(player, &MpvPlayer::widthChanged, this, &SurfacePlayer::widthChanged);
  connect(player, &MpvPlayer::heightChanged, this, &SurfacePlayer::heightChanged);
  connect(player, &MpvPlayer::playingChanged, this, &SurfacePlayer::playingChanged);
  connect(player, &MpvPlayer::disposed, this, &SurfacePlayer::disposed);
}

int MpvSurfacePlayer::width() const { return m_player ? m_player->state().width : 0; }

int MpvSurfacePlayer::height() const { return m_player ? m_player->state().height : 0; }

bool MpvSurfacePlayer::isPlaying() const { return m_player && m_player->state().playing; }

std::shared_ptr<mpv_handle> MpvSurfacePlayer::mpvCore() const {
  return m_player ? m_player->handle() : nullptr;
}

void MpvSurfacePlayer::enableVideoOutput(const SurfaceConfiguration& configuration) {
  switchVideoOn(this, ++m_outputRequest, configuration, false);
}

void MpvSurfacePlayer::restartVideoOutput(const SurfaceConfiguration& configuration) {
  qCInfo(lcVideoSurface) << "no picture while playing: the video track is selected anew";
  switchVideoOn(this, ++m_outputRequest, configuration, true);
}

void MpvSurfacePlayer::disableVideoOutput(std::function<void()> done) {
  ++m_outputRequest;
  switchVideoOff(m_player, std::move(done));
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
