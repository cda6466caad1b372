#include "playback/player_first_frame.h"

#include <QCoro/QCoroTimer>

#include <QElapsedTimer>
#include <QTimer>

#include "playback/app_video_controller.h"
#include "playback/mpv_player.h"
#include "playback/player_errors.h"

namespace tarvio::playback {

QCoro::Task<std::int64_t> PlayerFirstFrame::waitVideo(
    std::shared_ptr<AppVideoController> controller, std::chrono::milliseconds timeout) {
  QElapsedTimer stopwatch;
  stopwatch.start();
  // The controller is held for the whole wait, so its engine object outlives the signal wait.
  MpvPlayer* player = controller->mpvPlayer();
  const auto enginePicture = [&] {
    return player && !player->isDisposed() && player->state().width > 0 &&
           player->state().height > 0;
  };
  const auto disposed = [&] { return controller->isDisposed() || !player || player->isDisposed(); };
  // One timer wakes the wait: at the deadline, at a video-parameter change, at disposal.
  QTimer wake;
  wake.setSingleShot(true);
  if (player) {
    QObject::connect(player, &MpvPlayer::videoParamsChanged, &wake, [&wake] { wake.start(0); });
    QObject::connect(player, &MpvPlayer::disposed, &wake, [&wake] { wake.start(0); });
  }
  while (!disposed() && !enginePicture()) {
    const auto left = timeout - std::chrono::milliseconds(stopwatch.elapsed());
    if (left <= std::chrono::milliseconds::zero()) break;
    // An early wake only loops back: coarse timers may fire a little early.
    wake.start(left);
    co_await qCoro(wake).waitForTimeout();
  }
  if (disposed()) throw PlayerDisposedError();
  if (!controller->value().isInitialized) {
    co_await controller->initialize();
  }
  co_return stopwatch.elapsed();
}

}  // namespace tarvio::playback
