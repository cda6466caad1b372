/*
 * Checks the catchup controls bar first as a plain formatter and then over a real live player
 * controller. The fixture builds that controller on scripted players, and play() starts a replay,
 * lets it become ready and only then hands the entry and controller to the bar. From there each
 * test moves the manual timeline or presses the bar's controls, and compares the bar's text,
 * slider and percentage with the controller's position. Two tests give the bar a null controller,
 * so its values come from the programme entry and the drag alone.
 */
#include "live/catchup_controls_bar.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/catalogue/live_rules_fixture.h"
#include "catchup_fixtures.h"
#include "data/local/database_helper.h"
#include "fake_player.h"
#include "fake_timeline.h"
#include "launched.h"
#include "panel/backend/backend_device_telemetry.h"
#include "playback/controllers/live_player_controller.h"
#include "playback/global_playback_gate.h"
#include "playback/live_startup_telemetry.h"
#include "playback/playback_connection_registry.h"

namespace tarvio::live {
namespace {

using namespace std::chrono_literals;
using catalogue::test::channel;
using data::LiveStream;
using playback::LivePlayerController;
using playback::testing::FakePlayers;
using playback::testing::FakePlayerScript;
using playback::testing::FakeTimeline;
using playback::testing::launch;
using Duration = CatchupControlsBar::Duration;

TEST(CatchupControlsBarFormat, MinutesUnderAnHourThenHours) {
  struct Case {
    Duration in;
    const char* out;
  };
  // Negative input is held at zero and milliseconds are cut off, never rounded: 59:59.999 stays
  // "59:59" and does not become "1:00:00". Hours are not wrapped at a day, so 27 h 1 s gives
  // "27:00:01".
  for (const Case& c : {
           Case{0ms, "00:00"},
           Case{999ms, "00:00"},
           Case{-5s, "00:00"},
           Case{59min + 59s, "59:59"},
           Case{59min + 59s + 999ms, "59:59"},
           Case{1h, "1:00:00"},
           Case{2h + 5min + 9s, "2:05:09"},
           Case{27h + 1s, "27:00:01"},
       }) {
    EXPECT_EQ(CatchupControlsBar::format(c.in), c.out) << c.in.count();
  }
}

// The bar over a real controller replaying an archive on scripted players and a manual timeline.
class CatchupControlsBarTest : public catalogue::test::LiveRulesTest {
 protected:
  void SetUp() override {
    LiveRulesTest::SetUp();
    // A programme of 59:59 that ended two hours before "now": all of it lies in the archive.
    timeline.advance(std::chrono::hours(10));
    // The clock is advanced first because the entry's times are derived from nowMs(). 3599 seconds
    // is one second under an hour, so the total takes the form without hours, "59:59", and the
    // slider maximum is 3,599,000 ms.
    programme = catchup_fixtures::endedBefore(timeline.nowMs(), std::chrono::hours(2),
                                              std::chrono::seconds(3599));
    archive = catchup_fixtures::withArchive(channel(7, "Pro TV HD"));
    // The lambda reads playerDurationMs when a script is requested, not here, so a test can set
    // the field after SetUp() and before play().
    players.script = [this](const QString&) {
      FakePlayerScript script;
      script.durationMs = playerDurationMs;
      return script;
    };
    playback::LivePlayerOptions options;
    options.playbackUrls = data::PlaybackUrls("http://127.0.0.1:9", "user", "pw");
    options.userAgent = "TarvioTests/1.0";
    // The runtime is assigned whole, so the gate and the telemetry services have to be set after
    // it or they would be overwritten.
    options.runtime = timeline.runtime(players.factory());
    options.runtime.gate = &gate;
    options.runtime.services.deviceTelemetry = deviceTelemetry;
    options.runtime.services.startupTelemetry = startupTelemetry;
    controller = LivePlayerController::create(std::move(options));
  }

  // The bar goes first, while the controller it was given still exists. Disposing and releasing
  // connections both leave work on the timeline, so each is followed by settle(); the registry is
  // reached through a static call and is not a member of this fixture.
  void TearDown() override {
    bar.reset();
    controller->dispose();
    timeline.settle();
    launch(playback::PlaybackConnectionRegistry::releaseAll());
    timeline.settle();
    LiveRulesTest::TearDown();
  }

  // Replays `entry` and shows it on the bar.
  void play(const data::EpgEntry& entry) {
    // The controller needs timeline time to become ready. A failed ASSERT here returns from play()
    // alone: the calling test goes on, with a bar that never got its inputs.
    launch(controller->playCatchup(archive, entry, {archive}, 0));
    timeline.advance(1s);
    ASSERT_TRUE(controller->isReady());
    bar->setInputs(entry, controller);
  }

  // Declared first because the players and the device telemetry are constructed from it; likewise
  // the database needs `dir` before it. Members are destroyed in reverse, so the timeline outlives
  // them.
  FakeTimeline timeline;
  FakePlayers players{timeline};
  playback::GlobalPlaybackGate gate;
  QTemporaryDir dir;
  data::DatabaseHelper database{dir.path()};
  std::shared_ptr<panel::BackendDeviceTelemetry> deviceTelemetry =
      std::make_shared<panel::BackendDeviceTelemetry>(database, timeline);
  std::shared_ptr<playback::LiveStartupTelemetry> startupTelemetry =
      std::make_shared<playback::LiveStartupTelemetry>();
  std::shared_ptr<LivePlayerController> controller;
  std::unique_ptr<CatchupControlsBar> bar = std::make_unique<CatchupControlsBar>();
  data::EpgEntry programme;
  LiveStream archive;
  // Zero means the player reports no duration.
  std::int64_t playerDurationMs = 0;
};

TEST_F(CatchupControlsBarTest, TheProgrammeLengthIsTheTotalAndAPositionPastItIsCapped) {
  play(programme);
  EXPECT_EQ(bar->title(), "Știrile");
  EXPECT_FALSE(bar->subtitle().isEmpty());
  EXPECT_TRUE(bar->subtitle().contains(QStringLiteral(" · "))) << bar->subtitle().toStdString();
  EXPECT_TRUE(bar->hasTotal());
  EXPECT_TRUE(bar->playing());
  EXPECT_EQ(bar->sliderMaximum(), 3599000.0);
  const CatchupControlsBar::Reading early = bar->reading();
  EXPECT_EQ(early.valueMs, controller->catchupDisplayPosition().count());
  // Only the end of the text is compared, as the exact position after start-up is the
  // controller's; about 1 s of 3599 s is 0%.
  EXPECT_TRUE(bar->timeText().endsWith(QStringLiteral(" / 59:59 · 0%")))
      << bar->timeText().toStdString();

  // With the second spent in play(), about 1801 s of 3599 s have run, which is 50%.
  timeline.advance(30min);
  EXPECT_EQ(bar->percent(), 50);

  // Now 75 minutes have passed since the replay became ready, more than the programme's 59:59, so
  // the position has to stop at the maximum.
  timeline.advance(45min);
  EXPECT_EQ(bar->sliderValue(), bar->sliderMaximum());
  EXPECT_EQ(bar->timeText(), "59:59 / 59:59 · 100%");
}

TEST_F(CatchupControlsBarTest, WithoutAStopThePlayersDurationThenOnlyTheFirstRow) {
  struct Case {
    const char* name;
    std::int64_t playerDurationMs;
    bool hasTotal;
    double maximum;
  };
  // The player's 5,400,000 ms (90 minutes) stand in for the missing programme length. With neither
  // known the maximum is 1.0, not 0, so the slider keeps a range that is not empty.
  for (const Case& c : {Case{"player's duration", 5400000, true, 5400000.0},
                        Case{"nothing known", 0, false, 1.0}}) {
    SCOPED_TRACE(c.name);
    playerDurationMs = c.playerDurationMs;
    data::EpgEntry open = programme;
    // Both the end text and the stop timestamp are cleared so that no programme length can be
    // derived; the empty title brings up the "Replay" fallback.
    open.title.clear();
    open.end.clear();
    open.stopTimestamp = 0;
    play(open);
    EXPECT_EQ(bar->title(), "Replay");
    EXPECT_EQ(bar->hasTotal(), c.hasTotal);
    EXPECT_EQ(bar->sliderMaximum(), c.maximum);
    if (!c.hasTotal) {
      EXPECT_EQ(bar->percent(), 0);
    }
    // The replay is left before the next round, which calls play() again with another player
    // duration on the same controller.
    launch(controller->switchToLive());
    timeline.advance(1s);
  }
}

TEST_F(CatchupControlsBarTest, AProgrammeWithoutTimesHasNoSecondLine) {
  // With no controller and no times, position and total are both zero, and the percentage still
  // has to read 0%.
  bar->setInputs(data::EpgEntry{}, nullptr);
  EXPECT_EQ(bar->title(), "Replay");
  EXPECT_EQ(bar->subtitle(), "");
  EXPECT_FALSE(bar->hasTotal());
  EXPECT_EQ(bar->timeText(), "00:00 / 00:00 · 0%");
}

TEST_F(CatchupControlsBarTest, AMaximumBeyondAnIntIsHeldWhole) {
  // A programme of 30 days: 2,592,000,000 ms, more than an int holds.
  data::EpgEntry longOne = programme;
  longOne.startTimestamp = programme.stopTimestamp - 30 * 24 * 3600;
  longOne.stopTimestamp = programme.stopTimestamp;
  bar->setInputs(longOne, nullptr);
  EXPECT_EQ(CatchupControlsBar::programDuration(longOne), std::chrono::hours(30 * 24));
  // 2,592,000,000 ms is cut to the slider limit of 2,147,483,648, one more than a 32-bit int can
  // hold, while programDuration() still reports the full 30 days.
  EXPECT_EQ(bar->reading().maximumMs, CatchupControlsBar::kMaxSliderMs);
  EXPECT_EQ(bar->sliderMaximum(), 2147483648.0);
  bar->dragTo(3e9);
  EXPECT_EQ(bar->reading().valueMs, CatchupControlsBar::kMaxSliderMs) << "clamped, not wrapped";
  EXPECT_EQ(bar->percent(), 100);
}

TEST_F(CatchupControlsBarTest, WhileDraggingTheTextFollowsTheDragThenThePlayer) {
  play(programme);
  // 1,200,000 of 3,599,000 ms is 33.3%, shown as 33%.
  bar->dragTo(20 * 60 * 1000.0);
  timeline.advance(200ms);
  EXPECT_EQ(bar->timeText(), "20:00 / 59:59 · 33%") << "the drag, not the player";
  // 2,400,500 of 3,599,000 ms is 66.7%, shown as 67%: the percentage is rounded, while the extra
  // 500 ms are cut from the time text.
  bar->dragTo(40 * 60 * 1000.0 + 500);
  EXPECT_EQ(bar->timeText(), "40:00 / 59:59 · 67%");
  // The drag value outlives the release until the seek has completed; otherwise the thumb would
  // jump back to the old position in between.
  bar->dragEnded(40 * 60 * 1000.0);
  EXPECT_TRUE(bar->dragValue());
  timeline.advance(5s);
  EXPECT_FALSE(bar->dragValue()) << "the seek completed: the bar follows the controller";
  EXPECT_GE(controller->catchupDisplayPosition(), 40min);
  EXPECT_EQ(bar->reading().valueMs, controller->catchupDisplayPosition().count());
}

TEST_F(CatchupControlsBarTest, TheButtonsToggleAndStepThroughTheControllersScrub) {
  play(programme);
  timeline.advance(2min);
  const Duration before = controller->catchupDisplayPosition();
  // Each press is worth 10 s. The second must count from the target of the first, not from the
  // position still playing, to reach 20 s.
  bar->stepForward();
  bar->stepForward();
  timeline.advance(100ms);
  EXPECT_GE(controller->catchupDisplayPosition(), before + 20s) << "quick presses add up";
  bar->stepBack();
  timeline.advance(100ms);
  EXPECT_GE(controller->catchupDisplayPosition(), before + 10s);
  EXPECT_LT(controller->catchupDisplayPosition(), before + 20s);
  timeline.advance(3s);
  bar->togglePlayPause();
  // A zero advance runs what is already due without moving the clock.
  timeline.advance(0ms);
  EXPECT_FALSE(bar->playing());
}

}  // namespace
}  // namespace tarvio::live
