#include "playback/playback_audio.h"

#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "playback/app_video_controller.h"
#include "support/coro/blocking_wait.h"
#include "support/time/clock.h"

namespace tarvio::playback {
namespace {

using namespace std::chrono_literals;
using support::blockingWait;

// A controller whose play and audio check can be made to fail, which libmpv never does on
// demand; it notes the manual clock's time at each volume call (one per attempt).
class ScriptedController final : public AppVideoController {
 public:
  explicit ScriptedController(const support::ManualClock& clock) : m_clock(clock) {}

  bool playFails = false;
  bool audioOk = true;
  AppVideoValue current;
  bool disposed = false;
  std::vector<std::int64_t> attemptsAt;
  int plays = 0;
  int audioChecks = 0;

  QCoro::Task<void> initialize() override { co_return; }
  QCoro::Task<void> play() override {
    ++plays;
    if (playFails) throw std::runtime_error("play refused");
    current.isPlaying = true;
    co_return;
  }
  QCoro::Task<void> pause() override { co_return; }
  QCoro::Task<void> seekTo(std::chrono::milliseconds) override { co_return; }
  QCoro::Task<void> setVolume(double) override {
    attemptsAt.push_back(m_clock.nowMs());
    co_return;
  }
  QCoro::Task<void> setPlaybackSpeed(double) override { co_return; }
  ListenerId addListener(std::function<void()>) override { return 0; }
  void removeListener(ListenerId) override {}
  AppVideoValue value() const override { return current; }
  bool isDisposed() const override { return disposed; }
  MpvPlayer* mpvPlayer() const override { return nullptr; }
  QCoro::Task<AudioPlaybackEnsureResult> ensureAudioOutput() override {
    ++audioChecks;
    co_return AudioPlaybackEnsureResult{.ok = audioOk, .verified = false, .notes = {}};
  }
  QCoro::Task<void> dispose() override {
    disposed = true;
    co_return;
  }

 private:
  const support::ManualClock& m_clock;
};

// Moves the manual clock instead of waiting; `onWait` may change the player meanwhile.
PlaybackDelay fakeDelay(support::ManualClock& clock, std::function<void()> onWait = {}) {
  return [&clock, onWait](std::chrono::milliseconds ms) -> QCoro::Task<void> {
    clock.advance(ms.count());
    if (onWait) onWait();
    co_return;
  };
}

TEST(EnsurePlaybackAudio, SpacesItsAttemptsAndStopsAtTheFirstSuccess) {
  struct Case {
    const char* name;
    int maxAttempts;
    bool playFails;
    bool audioOk;
    bool volumeOnly;
    std::vector<std::int64_t> attemptsAt;
    int audioChecks;
  };
  const Case cases[] = {
      {"play keeps failing", 3, true, true, false, {0, 350, 900}, 0},
      {"five failing attempts", 5, true, true, false, {0, 350, 900, 1650, 2600}, 0},
      {"audio never confirmed", 3, false, false, false, {0, 350, 900}, 3},
      {"first attempt succeeds", 3, false, true, false, {0}, 1},
      {"volume only", 3, false, false, true, {0}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    support::ManualClock clock;
    auto player = std::make_shared<ScriptedController>(clock);
    player->playFails = c.playFails;
    player->audioOk = c.audioOk;
    blockingWait(ensurePlaybackAudio(player, c.maxAttempts, c.volumeOnly, fakeDelay(clock)));
    EXPECT_EQ(player->attemptsAt, c.attemptsAt);
    EXPECT_EQ(player->audioChecks, c.audioChecks);
  }
}

TEST(EnsurePlaybackAudio, DoesNothingOnADisposedPlayerAndStopsWhenDisposedMidway) {
  support::ManualClock clock;
  auto player = std::make_shared<ScriptedController>(clock);
  player->disposed = true;
  blockingWait(ensurePlaybackAudio(player, 3, false, fakeDelay(clock)));
  EXPECT_TRUE(player->attemptsAt.empty());

  auto released = std::make_shared<ScriptedController>(clock);
  released->playFails = true;
  // Released by the registry during the wait before the second attempt.
  blockingWait(ensurePlaybackAudio(released, 3, false, fakeDelay(clock, [&] {
                                     if (clock.nowMs() > 0) released->disposed = true;
                                   })));
  EXPECT_EQ(released->attemptsAt.size(), 1u);
}

TEST(EnsurePlaybackAudioDeferred, RunsThreeSpacedPassesAndSkipsAnIdlePlayer) {
  support::ManualClock clock;
  auto player = std::make_shared<ScriptedController>(clock);
  // Neither initialised nor playing at 0.6 s; initialised from then on.
  const auto delay = fakeDelay(clock, [&] {
    if (clock.nowMs() > 600) player->current.isInitialized = true;
  });
  blockingWait(ensurePlaybackAudioDeferred(player, delay));
  // Each pass: one successful attempt (its own 0 ms wait), at 2.4 s and 5.9 s.
  EXPECT_EQ(player->attemptsAt, (std::vector<std::int64_t>{2400, 5900}));
}

TEST(EnsurePlaybackAudioDeferred, LeavesAPausedPlayerPausedAndTheStartsOwnCheckPlaysIt) {
  support::ManualClock clock;
  auto paused = std::make_shared<ScriptedController>(clock);
  paused->current.isInitialized = true;
  blockingWait(ensurePlaybackAudioDeferred(paused, fakeDelay(clock)));
  EXPECT_EQ(paused->plays, 0);
  EXPECT_FALSE(paused->current.isPlaying);
  EXPECT_EQ(paused->attemptsAt.size(), 3u);  // the volume and the output are still checked
  EXPECT_EQ(paused->audioChecks, 3);
  // A start's own check still plays a player that has not begun.
  blockingWait(ensurePlaybackAudio(paused, 3, false, fakeDelay(clock)));
  EXPECT_EQ(paused->plays, 1);
}

}  // namespace
}  // namespace tarvio::playback
