#include "playback/surfaces/mpv_surface_player.h"

#include <QCoro/QCoroTask>
#include <QThread>
#include <exception>

#include "playback/surfaces/surfaces_log.h"

namespace tarvio::playback {

namespace {

constexpr int kOutputCloseChecks = 100;  // of 2 ms

// Runs on its own; a disposed or refusing player only leaves the surface black. Each step
// first checks that no later request (another attach, or the binding's end) came meanwhile.
QCoro::Task<void> switchVideoOn(QPointer<MpvSurfacePlayer> surfacePlayer, quint64 request,
                                SurfaceConfiguration configuration) {
  auto current = [&]() -> MpvPlayer* {
    if (!surfacePlayer || surfacePlayer->outputRequest() != request) return nullptr;
    MpvPlayer* player = surfacePlayer->mpvPlayer();
    return player && !player->isDisposed() ? player : nullptr;
  };
  try {
    if (!current()) co_return;
    if (current()->getString("vo") != QStringLiteral("libmpv")) {
      co_await current()->setString("vo", QStringLiteral("libmpv"));
    }
    if (!current()) co_return;
    co_await current()->setString("hwdec", configuration.hwdec);
    if (!current()) co_return;
    if (!current()->getString("current-vo")) {
      co_await current()->setString("vid", QStringLiteral("no"));
    }
    if (!current()) co_return;
    co_await current()->enableVideo();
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
  switchVideoOn(this, ++m_outputRequest, configuration);
}

void MpvSurfacePlayer::disableVideoOutput() {
  // Synchronous on purpose: the render thread frees the render context at its next frame, and
  // the engine must have closed its output by then, or it would try to open it again without
  // one. The engine closes it within milliseconds; the wait is bounded all the same.
  ++m_outputRequest;
  auto core = mpvCore();
  if (!core) return;
  mpv_set_property_string(core.get(), "vid", "no");
  for (int i = 0; i < kOutputCloseChecks; ++i) {
    char* vo = mpv_get_property_string(core.get(), "current-vo");
    if (!vo) return;
    mpv_free(vo);
    QThread::msleep(2);
  }
  qCInfo(lcVideoSurface) << "video output still open after" << kOutputCloseChecks * 2
                         << "ms; dropping its render context";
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
