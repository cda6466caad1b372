#include "playback/player_first_frame.h"

#include <QCoro/QCoroSignal>
#include <QElapsedTimer>

#include "playback/app_video_controller.h"
#include "playback/mpv_player.h"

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
  while (player && !enginePicture() && !controller->isDisposed()) {
    const auto left = timeout - std::chrono::milliseconds(stopwatch.elapsed());
    if (left <= std::chrono::milliseconds::zero()) break;
    // A time-out of the signal wait only loops back: coarse timers may fire a little early.
    co_await qCoro(player, &MpvPlayer::videoParamsChanged, left);
  }
  if (!controller->isDisposed() && !controller->value().isInitialized) {
    co_await controller->initialize();
  }
  co_return stopwatch.elapsed();
}

}  // namespace tarvio::playback
