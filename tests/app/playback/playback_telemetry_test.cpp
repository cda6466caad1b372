/*
 * Checks what playback measures and reports: startup records in a bounded history, the state of
 * the live session, named timers, and native bridges that answer with empty results. Startup
 * records go in through record() and are read back from the history and from last(). The timers
 * run on a manual clock, so the expected durations are exact. The live session telemetry is one
 * shared instance, so its test resets it first and disconnects its listener at the end.
 */
#include <gtest/gtest.h>

#include "playback/live_playback_telemetry.h"
#include "playback/live_startup_telemetry.h"
#include "playback/native_playback_bridges.h"
#include "playback/performance_tracker.h"
#include "playback/stream_watchdog_telemetry.h"
#include "playback_test_env.h"
#include "support/coro/blocking_wait.h"
#include "support/time/clock.h"

namespace tarvio::playback {
namespace {

using support::blockingWait;

LiveStartupMetrics metrics(std::int64_t streamId) {
  LiveStartupMetrics m;
  m.streamId = streamId;
  m.success = true;
  return m;
}

TEST(LiveStartupTelemetry, KeepsTheNewestFortyAndTheLastRecord) {
  LiveStartupTelemetry telemetry;
  // One record more than the history holds: the 41st pushes out id 1, leaving 2 to 41.
  for (int id = 1; id <= 41; ++id) telemetry.record(metrics(id));
  ASSERT_EQ(telemetry.history().size(), 40u);
  EXPECT_EQ(telemetry.history().front().streamId, 2);
  EXPECT_EQ(telemetry.history().back().streamId, 41);
  EXPECT_EQ(telemetry.last()->streamId, 41);

  telemetry.clear();
  EXPECT_TRUE(telemetry.history().empty());
  // The last record is kept apart from the history, so clearing the history does not lose it.
  EXPECT_EQ(telemetry.last()->streamId, 41);
}

TEST(LiveStartupTelemetry, StoresAddressesAndErrorsWithoutTheAccount) {
  LiveStartupMetrics failed = metrics(3);
  failed.address = "http://srv/live/john/pa55/3.ts";
  failed.secondAddress = failed.address;
  // The address sits inside a sentence here: only the two account segments may change, and the
  // closing full stop must survive.
  failed.errorText = "Failed to open http://srv/live/john/pa55/3.ts.";
  LiveStartupTelemetry telemetry;
  telemetry.record(failed);
  const LiveStartupMetrics& stored = *telemetry.last();
  EXPECT_EQ(stored.address, "http://srv/live/***/***/3.ts");
  EXPECT_EQ(stored.secondAddress, "http://srv/live/***/***/3.ts");
  EXPECT_EQ(stored.errorText, "Failed to open http://srv/live/***/***/3.ts.");
}

TEST(LiveStartupMetrics, CopyWithReplacesOnlyTheGivenFields) {
  LiveStartupMetrics m = metrics(7);
  m.channelName = "Pro TV";
  m.address = "http://srv/live/u/p/7.ts";
  m.secondAddress = m.address;
  // The arguments are positional, and nullopt means "keep the old value", so it cannot clear a
  // field. An explicit false still replaces the true set by metrics().
  const auto copy = m.copyWith(1200, QString("TS"), std::nullopt, 300, false);
  EXPECT_EQ(copy.firstFrameMs, 1200);
  EXPECT_EQ(copy.format, "TS");
  EXPECT_EQ(copy.playerInitMs, 300);
  EXPECT_FALSE(copy.success);
  EXPECT_EQ(copy.playCommandMs, std::nullopt);
  EXPECT_EQ(copy.channelName, "Pro TV");
  EXPECT_EQ(copy.address, m.address);
  EXPECT_EQ(copy.copyWith(), copy);
}

TEST(LivePlaybackTelemetry, ResetMakesItActiveAndIdleEndsIt) {
  LivePlaybackTelemetry& telemetry = LivePlaybackTelemetry::instance();
  int changes = 0;
  auto connection =
      QObject::connect(&telemetry, &LivePlaybackTelemetry::changed, [&] { ++changes; });
  telemetry.resetSession();
  EXPECT_TRUE(telemetry.active());
  EXPECT_EQ(telemetry.state(), "idle");
  EXPECT_EQ(telemetry.formatLabel(), "—");
  EXPECT_TRUE(telemetry.events().empty());
  telemetry.setIdle();
  // The state reads "idle" both after the reset and after setIdle(), so only active() tells the
  // two apart.
  EXPECT_FALSE(telemetry.active());
  EXPECT_EQ(telemetry.state(), "idle");
  EXPECT_EQ(changes, 2);
  // The listener writes to a local variable, while the shared instance outlives this test; a later
  // change would otherwise write to a dead variable.
  QObject::disconnect(connection);
}

TEST(PerformanceTracker, MeasuresFromTheLatestStartAndLogsEachResult) {
  support::ManualClock clock(1'000'000);
  PerformanceTracker tracker(clock);
  testing::LogCapture log("Perf");

  EXPECT_EQ(tracker.end("zap"), std::nullopt);  // never started: nothing logged
  tracker.start("zap");
  clock.advance(500);
  tracker.start("zap");  // a repeated start measures from the later one
  clock.advance(120);
  // Started at 1,000,000, restarted at 1,000,500 and ended at 1,000,620: the result is 120, not
  // 620. Ending also uses up the start, so the next end finds nothing.
  EXPECT_EQ(tracker.end("zap"), 120);
  EXPECT_EQ(tracker.end("zap"), std::nullopt);
  tracker.record("live_first_frame", 840);
  EXPECT_EQ(tracker.result("zap"), 120);
  EXPECT_EQ(tracker.result("live_first_frame"), 840);
  EXPECT_EQ(log.lines(), (std::vector<QString>{"zap 120ms", "live_first_frame 840ms"}));

  tracker.start("bootstrap");
  // Clearing drops running timers as well as stored results.
  tracker.clear();
  EXPECT_EQ(tracker.end("bootstrap"), std::nullopt);
  EXPECT_EQ(tracker.result("zap"), std::nullopt);
}

// No player is created here, yet each call completes: lists come back empty, the audio check gives
// a default result, and disabling subtitles reports false.
TEST(NativePlaybackBridges, AnswerAtOnceThatNothingIsAvailable) {
  EXPECT_TRUE(blockingWait(AudioPlaybackNative::listTracks(1)).empty());
  EXPECT_EQ(blockingWait(AudioPlaybackNative::ensureForPlayer(1)), AudioPlaybackEnsureResult{});
  blockingWait(AudioPlaybackNative::clearForPlayer(1));
  EXPECT_TRUE(blockingWait(SubtitlePlaybackNative::listTracks(1)).empty());
  EXPECT_FALSE(blockingWait(SubtitlePlaybackNative::disable(1)));
  EXPECT_EQ(blockingWait(VideoPlaybackNative::fetchDiagnostics(1)), std::nullopt);
}

}  // namespace
}  // namespace tarvio::playback
