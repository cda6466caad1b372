#include "playback/playback_audio.h"

#include <array>
#include <set>
#include <utility>

#include <QCoro/QCoroTimer>

#include <QTimer>

#include "playback/app_video_controller.h"
#include "playback/playback_delays_end.h"
#include "playback/timer_delay_end.h"

namespace tarvio::playback {

namespace {

using std::chrono::milliseconds;

// The timers of the waits under way, and whether the program is ending (UI thread).
std::set<QTimer*>& delayTimers() {
  static std::set<QTimer*> timers;
  return timers;
}
bool g_delaysEnded = false;

// Keeps a wait's timer listed while it waits (also with its owner's end), also when its step is
// destroyed mid-wait.
struct ListedTimer {
  ListedTimer(QTimer& timer, std::shared_ptr<TimerDelayEnd> end)
      : timer(timer), end(std::move(end)) {
    delayTimers().insert(&timer);
    if (this->end) this->end->add(&timer);
  }
  ~ListedTimer() {
    delayTimers().erase(&timer);
    if (end) end->remove(&timer);
  }
  ListedTimer(const ListedTimer&) = delete;
  ListedTimer& operator=(const ListedTimer&) = delete;
  QTimer& timer;
  std::shared_ptr<TimerDelayEnd> end;
};

constexpr std::array<milliseconds, 3> kDeferredPasses{milliseconds(600), milliseconds(1800),
                                                      milliseconds(3500)};

}  // namespace

namespace {

// A coroutine of its own, not the lambda's body: its frame holds the end, whatever becomes of
// the delay it came from.
QCoro::Task<void> waitOnTimer(milliseconds ms, std::shared_ptr<TimerDelayEnd> end) {
  QTimer timer;
  timer.setSingleShot(true);
  const ListedTimer listed(timer, end);
  timer.start(g_delaysEnded || (end && end->ended()) ? milliseconds(0) : ms);
  co_await timer;
}

}  // namespace

PlaybackDelay timerDelay(std::shared_ptr<TimerDelayEnd> end) {
  return [end = std::move(end)](milliseconds ms) { return waitOnTimer(ms, end); };
}

void endTimerDelays() {
  g_delaysEnded = true;
  for (QTimer* timer : delayTimers()) timer->start(0);
}

milliseconds audioAttemptDelay(int attempt) {
  return attempt == 0 ? milliseconds(0) : milliseconds(150 + 200 * attempt);
}

namespace {

// `resume`: a paused player is played again (a start's own checks); the later checks leave a
// pause alone, which by then is the viewer's.
QCoro::Task<void> makeAudible(std::shared_ptr<AppVideoController> controller, int maxAttempts,
                              bool fireTvVolumeOnly, bool resume, PlaybackDelay delay) {
  for (int attempt = 0; attempt < maxAttempts && !controller->isDisposed(); ++attempt) {
    try {
      co_await delay(audioAttemptDelay(attempt));
      if (controller->isDisposed()) co_return;
      co_await controller->setVolume(1);
      if (controller->isDisposed()) co_return;
      if (resume && !controller->value().isPlaying) co_await controller->play();
      if (fireTvVolumeOnly) co_return;
      if (controller->isDisposed()) co_return;
      const auto result = co_await controller->ensureAudioOutput();
      if (result.ok) co_return;
    } catch (...) {
      // This attempt failed; the next one tries again.
    }
  }
}

}  // namespace

QCoro::Task<void> ensurePlaybackAudio(std::shared_ptr<AppVideoController> controller,
                                      int maxAttempts, bool fireTvVolumeOnly, PlaybackDelay delay) {
  co_await makeAudible(std::move(controller), maxAttempts, fireTvVolumeOnly, true,
                       std::move(delay));
}

QCoro::Task<void> ensurePlaybackAudioDeferred(std::shared_ptr<AppVideoController> controller,
                                              PlaybackDelay delay) {
  for (const milliseconds pass : kDeferredPasses) {
    co_await delay(pass);
    if (controller->isDisposed()) co_return;
    const auto value = controller->value();
    if (!value.isPlaying && !value.isInitialized) continue;
    co_await makeAudible(controller, 2, false, false, delay);
  }
}

}  // namespace tarvio::playback
