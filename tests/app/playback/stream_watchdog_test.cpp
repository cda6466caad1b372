#include <stdexcept>

#include <gtest/gtest.h>

#include <QTest>

#include "playback/app_video_controller.h"
#include "playback/mpv_options.h"
#include "playback/mpv_player.h"
#include "playback/stream_watchdog_binding.h"
#include "playback/stream_watchdog_telemetry.h"
#include "playback_test_env.h"
#include "support/coro/blocking_wait.h"
#include "support/time/clock.h"

namespace tarvio::playback {
namespace {

using namespace std::chrono_literals;
using support::blockingWait;
using test_panel::MediaAsset;
using test_panel::MediaServer;
using testing::spin;
using testing::waitUntil;

// Counts restarts; the restart leaves the player as it is, so later triggers keep coming.
struct Restarts {
  int count = 0;
  bool fail = false;
  StreamRecoveryCallbacks callbacks() {
    return {[this]() -> QCoro::Task<void> {
      ++count;
      if (fail)
        throw std::runtime_error("restart failed at http://u:secret@srv/live/u/secret/1.ts");
      co_return;
    }};
  }
};

// A restart runs on the event loop: wait for the one expected (a loaded machine may take a while),
// then a little longer so that an unexpected extra one shows too.
void settle(const Restarts& restarts, int expected) {
  (void)QTest::qWaitFor([&] { return restarts.count >= expected; }, 2000);
  spin(20ms);
}

std::shared_ptr<AppVideoController> initialisedVod() {
  auto& server = testing::mediaServer({MediaAsset::vod});
  auto player = testing::openNetwork(server.url(MediaServer::kVodPath), false);
  blockingWait(player->initialize());
  return player;
}

// Ticks far apart, so only the test's own tick() calls count.
constexpr RecoveryTimings kManualTicks{.tick = 1h, .spacing = 25s, .bufferingStuck = 14s};

TEST(StreamWatchdog, RestartsAStalledLiveStreamOnceInItsWindow) {
  testing::mediaServer({MediaAsset::liveTsGop05});
  // A stream that goes silent soon after it was joined, and an engine that gives up on a
  // silent connection after 1 s instead of 5 s, so the test stays short.
  test_panel::MediaServer server(testing::mediaLibrary(), {.stallAfter = 2500ms, .stallHold = 20s});
  setMpvOptionOverrides({{"ao", "null"}, {"network-timeout", "1"}});
  auto player = testing::openNetwork(server.url(MediaServer::kStallingTsPath), true);
  setMpvOptionOverrides({{"ao", "null"}});
  testing::startWithVideo(player);
  // Generous: under a loaded machine the first picture can take a while.
  ASSERT_TRUE(waitUntil([&] { return player->value().hasPicture(); }, 15s));

  StreamWatchdogTelemetry telemetry;
  Restarts restarts;
  StreamWatchdogBinding watchdog({.tick = 200ms, .spacing = 60s, .bufferingStuck = 1s},
                                 support::Clock::system(), telemetry);
  watchdog.bind(restarts.callbacks(), player, true, {});
  EXPECT_EQ(telemetry.detail(), "desktop_live");

  ASSERT_TRUE(waitUntil([&] { return restarts.count > 0; }, 15s));
  // More triggers inside the window start nothing.
  emit player->mpvPlayer()->errorMessage("stream: read error");
  spin(1s);
  EXPECT_EQ(restarts.count, 1);
  EXPECT_EQ(telemetry.recoveries(), 1);
  EXPECT_EQ(telemetry.state(), "monitoring");
  EXPECT_EQ(telemetry.detail(), "ok");
  EXPECT_TRUE(telemetry.lastReason()->startsWith("desktop "));
}

TEST(StreamWatchdog, BufferingCountsAsAStallOnlyAfterFourteenSeconds) {
  auto player = initialisedVod();
  // The engine's own buffering reports of the opening come first; the steps below play theirs.
  spin(500ms);
  support::ManualClock clock(50'000);
  StreamWatchdogTelemetry telemetry(clock);
  Restarts restarts;
  DesktopLiveRecoveryBinding binding(kManualTicks, clock, telemetry);
  binding.bind(restarts.callbacks(), player);
  MpvPlayer* engine = player->mpvPlayer();

  struct Step {
    std::int64_t atMs;
    std::optional<bool> buffering;
    int restartsAfterTick;
  };
  const Step steps[] = {
      {50'000, true, 0},          // buffering starts
      {57'000, true, 0},          // still on: the start stays the first one
      {64'000, std::nullopt, 0},  // exactly 14 s: not yet
      {64'001, std::nullopt, 1},  // more than 14 s at a tick: stalled
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.atMs);
    clock.set(step.atMs);
    if (step.buffering) emit engine->bufferingChanged(*step.buffering);
    binding.tick();
    settle(restarts, step.restartsAfterTick);
    EXPECT_EQ(restarts.count, step.restartsAfterTick);
  }
  EXPECT_EQ(telemetry.lastReason(), "desktop buffering_stuck");

  // Buffering that ends in time is forgotten.
  clock.set(100'000);
  emit engine->bufferingChanged(true);
  clock.set(110'000);
  emit engine->bufferingChanged(false);
  clock.set(130'000);
  binding.tick();
  settle(restarts, 1);
  EXPECT_EQ(restarts.count, 1);
}

TEST(StreamWatchdog, ErrorsRestartAtMostOncePerWindowAndBlankOnesNever) {
  auto player = initialisedVod();
  support::ManualClock clock(0);
  StreamWatchdogTelemetry telemetry(clock);
  Restarts restarts;
  DesktopLiveRecoveryBinding binding(kManualTicks, clock, telemetry);
  binding.bind(restarts.callbacks(), player);
  MpvPlayer* engine = player->mpvPlayer();

  emit engine->errorMessage("   ");
  settle(restarts, 0);
  EXPECT_EQ(restarts.count, 0);

  emit engine->errorMessage("stream: connection lost");
  settle(restarts, 1);
  EXPECT_EQ(restarts.count, 1);
  clock.set(10'000);
  emit engine->completedChanged(true);
  settle(restarts, 1);
  EXPECT_EQ(restarts.count, 1);  // inside the 25 s window
  clock.set(26'000);
  emit engine->completedChanged(true);
  settle(restarts, 2);
  EXPECT_EQ(restarts.count, 2);
  EXPECT_EQ(telemetry.lastReason(), "desktop mpv_completed");
  EXPECT_EQ(telemetry.recoveries(), 2);
}

TEST(StreamWatchdog, AFailedRestartIsLoggedAndTriedAgainAfterTheWindow) {
  auto player = initialisedVod();
  support::ManualClock clock(0);
  StreamWatchdogTelemetry telemetry(clock);
  Restarts restarts;
  restarts.fail = true;
  DesktopLiveRecoveryBinding binding(kManualTicks, clock, telemetry);
  binding.bind(restarts.callbacks(), player);

  testing::LogCapture log("DesktopLiveRecovery");
  emit player->mpvPlayer()->errorMessage("vd: decoding failed");
  settle(restarts, 1);
  EXPECT_EQ(restarts.count, 1);
  EXPECT_FALSE(binding.isRecovering());
  EXPECT_EQ(telemetry.detail(), "ok");
  EXPECT_EQ(telemetry.recoveries(), 0);
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0], "RECOVERY (mpv_error) → playerRestart");
  EXPECT_TRUE(log.lines()[1].startsWith("RECOVERY FAIL (mpv_error): "));
  EXPECT_FALSE(log.lines()[1].contains("secret"));

  clock.set(24'000);
  binding.tick();
  settle(restarts, 1);
  EXPECT_EQ(restarts.count, 1);
  clock.set(25'000);
  binding.tick();  // the value still holds the error: the tick starts the next try
  settle(restarts, 2);
  EXPECT_EQ(restarts.count, 2);
  EXPECT_EQ(telemetry.lastReason(), "desktop player_error");
}

TEST(StreamWatchdog, BindsDesktopRecoveryOnlyForLivePlaybackWithRecoveryOn) {
  auto player = initialisedVod();
  StreamWatchdogTelemetry telemetry;
  Restarts restarts;
  StreamWatchdogBinding watchdog({}, support::Clock::system(), telemetry);
  struct Case {
    const char* name;
    bool isLive;
    bool autoRecovery;
    bool bound;
  };
  const Case cases[] = {
      {"live", true, true, true},
      {"catch-up or movie", false, true, false},
      {"recovery switched off", true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    watchdog.bind(restarts.callbacks(), player, c.isLive, {.autoStreamRecovery = c.autoRecovery});
    EXPECT_EQ(watchdog.desktopRecovery() != nullptr, c.bound);
  }
  watchdog.bind(restarts.callbacks(), nullptr, true, {});
  EXPECT_EQ(watchdog.desktopRecovery(), nullptr);
  watchdog.bind(restarts.callbacks(), player, true, {});
  watchdog.unbind();
  EXPECT_EQ(watchdog.desktopRecovery(), nullptr);
}

}  // namespace
}  // namespace tarvio::playback
