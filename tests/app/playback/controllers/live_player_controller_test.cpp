/*
 * Checks how the live controller starts, switches, fails, restarts and plays archives, with
 * scripted players on a hand-driven clock and no network. The fixture tests build a controller
 * with make(), start its tasks through launch() and then move the timeline; a task that reached a
 * timed wait stays there until the clock passes its deadline. What was opened, in which order and
 * when is read from `players.opened`, while the gate and captured log lines show the rest. The
 * timeline, gate and players are shared by the controllers a test makes, so an old controller has
 * to be disposed and its waits run out before its leftovers stop mattering.
 */
#include "playback/controllers/live_player_controller.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/catalogue/live_rules_fixture.h"
#include "data/local/database_helper.h"
#include "fake_player.h"
#include "fake_timeline.h"
#include "launched.h"
#include "panel/backend/backend_device_telemetry.h"
#include "playback/playback_connection_registry.h"
#include "support/log_capture.h"

namespace tarvio::playback {
namespace {

using namespace std::chrono_literals;
using catalogue::test::channel;
using data::LiveStream;
using testing::FakePlayer;
using testing::FakePlayers;
using testing::FakePlayerScript;
using testing::FakeTimeline;
using testing::launch;
using Duration = LivePlayerController::Duration;

constexpr const char* kPassword = "s3cr3tPw";

// The stream id an address asks for ("/live/u/p/<id>.ts" or "stream=<id>").
std::int64_t streamIdOf(const QString& uri) {
  // Archive addresses carry the id as a parameter: 7 is the length of "stream=", so
  // "&stream=7&start=" leaves "7&start=" and then 7. This form is tried first because the last
  // path part of such an address is no stream id.
  const int at = uri.indexOf(QStringLiteral("stream="));
  if (at >= 0) return uri.mid(at + 7).section(QLatin1Char('&'), 0, 0).toLongLong();
  // The last path part without its suffix: "/live/u/p/101.ts" gives "101.ts" and then 101. Text
  // that is no number gives 0.
  return uri.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0).toLongLong();
}

FakePlayerScript failingScript(const QString& error) {
  FakePlayerScript s;
  s.opensAfterMs = 200;
  s.errorText = error;
  return s;
}

class LivePlayerControllerTest : public catalogue::test::LiveRulesTest {
 protected:
  // A disposed controller and releaseAll() may still have timed steps to finish, so time is moved
  // after each. Nothing else would move it, and a coroutine left waiting could never end.
  void TearDown() override {
    if (controller) controller->dispose();
    timeline.settle();
    launch(PlaybackConnectionRegistry::releaseAll());
    timeline.settle();
    LiveRulesTest::TearDown();
  }

  // A controller on the fake timeline; the failover answers `switched` and counts its calls.
  void make(bool switched = false) {
    // A test may call make() twice; the earlier controller is disposed, but its last steps still
    // need the timeline to move.
    if (controller) controller->dispose();
    LivePlayerOptions options;
    options.playbackUrls = data::PlaybackUrls("http://127.0.0.1:9", "user", kPassword);
    options.onBackendFailover = [this, switched](std::string reason) -> QCoro::Task<bool> {
      failoverReasons.push_back(reason);
      co_return switched;
    };
    options.userAgent = "TarvioTests/1.0";
    // Sets the whole runtime, so the gate and the services must be assigned after it.
    options.runtime = timeline.runtime(players.factory());
    options.runtime.gate = &gate;
    options.runtime.services.deviceTelemetry = deviceTelemetry;
    options.runtime.services.startupTelemetry = startupTelemetry;
    controller = LivePlayerController::create(std::move(options));
  }

  std::vector<std::int64_t> openedIds() const {
    std::vector<std::int64_t> ids;
    for (const auto& p : players.opened) ids.push_back(streamIdOf(p->uri));
    return ids;
  }
  std::shared_ptr<FakePlayer> lastPlayer() const { return players.opened.back(); }

  // Index i has the id 100 + i, so an opened id tells which index was played: 102 is index 2.
  static std::vector<LiveStream> soloChannels(int n) {
    std::vector<LiveStream> list;
    for (int i = 0; i < n; ++i) list.push_back(channel(100 + i, "Canal " + std::to_string(i)));
    return list;
  }

  // Declaration order matters: later members are destroyed first, so the controller pointer goes
  // before the gate, the players and the timeline it works with, and the database before its
  // directory.
  FakeTimeline timeline;
  FakePlayers players{timeline};
  GlobalPlaybackGate gate;
  QTemporaryDir dir;
  data::DatabaseHelper database{dir.path()};
  std::shared_ptr<panel::BackendDeviceTelemetry> deviceTelemetry =
      std::make_shared<panel::BackendDeviceTelemetry>(database, timeline);
  std::shared_ptr<LiveStartupTelemetry> startupTelemetry = std::make_shared<LiveStartupTelemetry>();
  std::vector<std::string> failoverReasons;
  std::shared_ptr<LivePlayerController> controller;
};

TEST_F(LivePlayerControllerTest, StartsTheChannelWithOnePlayerAndPublishesIt) {
  make();
  const auto list = soloChannels(3);
  test::LogCapture zapLog("FastZap");
  auto load = launch(controller->playStream(list, 1));
  timeline.advance(5s);
  // Opened after 100 ms, first picture 150 ms after the play command's wait.
  ASSERT_EQ(zapLog.lines().size(), 1u);
  EXPECT_EQ(zapLog.lines()[0], "Zap 400ms firstFrame=150ms init=100ms resolve=ms stream=101");
  ASSERT_TRUE(load->done);
  load->rethrow();
  EXPECT_TRUE(controller->isReady());
  EXPECT_FALSE(controller->isLoading());
  EXPECT_EQ(openedIds(), (std::vector<std::int64_t>{101}));
  EXPECT_EQ(controller->controller(), lastPlayer());
  EXPECT_EQ(lastPlayer()->uri, "http://127.0.0.1:9/live/user/s3cr3tPw/101.ts");
  EXPECT_EQ(lastPlayer()->headers,
            (HttpHeaders{{QStringLiteral("User-Agent"), QStringLiteral("TarvioTests/1.0")}}));
  EXPECT_TRUE(lastPlayer()->options.desktopLivePlayback);
  EXPECT_EQ(gate.activeKind(), ActivePlayerKind::live);
  EXPECT_EQ(gate.record().playerState, "playing");
  EXPECT_EQ(gate.record().decoder, "libmpv");
  // The start record keeps its address and times, so a restart can take the short path.
  ASSERT_TRUE(controller->startupMetrics());
  EXPECT_TRUE(controller->startupMetrics()->success);
  EXPECT_TRUE(controller->startupMetrics()->secondAddress);
  EXPECT_TRUE(controller->startupMetrics()->playerInitMs);
  EXPECT_EQ(controller->startupMetrics()->firstFrameMs, 300 - 150);
  // No record of it holds the password.
  ASSERT_TRUE(startupTelemetry->last());
  EXPECT_FALSE(startupTelemetry->last()->address->contains(kPassword));
  EXPECT_EQ(controller->lastAttempt()->entryUrl.find(kPassword), std::string::npos);
}

// Every player fails 200 ms after it was opened, so the list of opened ids is the list of tries.
// The two cases differ in what the failover callback answers: after false the controller goes down
// to the next quality, after true it tries the same channel again.
TEST_F(LivePlayerControllerTest, FailedTriesGoToAnotherBackendThenDownTheQualities) {
  struct Case {
    const char* name;
    bool switched;
    std::vector<LiveStream> list;
    std::vector<std::int64_t> opened;
    std::vector<int> proxyTries;  // the try numbers of the "BackendSwitch" lines
  };
  // The first list is given worst first, yet 1 (FHD) opens first, then 2 and 3. The callback is
  // asked after each failure, and as it answers false the try number stays 0. In the second case
  // the tries 0 to 3 each switch the backend, and the fifth failure ends the load without asking
  // again: five players, four log lines.
  const Case cases[] = {
      {"no other backend: each quality once",
       false,
       {channel(3, "Pro TV SD"), channel(2, "Pro TV HD"), channel(1, "Pro TV FHD")},
       {1, 2, 3},
       {0, 0, 0}},
      {"a new backend each time: five tries",
       true,
       {channel(50, "Film Now HD")},
       {50, 50, 50, 50, 50},
       {0, 1, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset(true);
    service.consolidateForDisplay(c.list);
    players.opened.clear();
    failoverReasons.clear();
    players.script = [](const QString&) { return failingScript("HTTP 404"); };
    make(c.switched);
    test::LogCapture proxies("BackendSwitch");
    auto load = launch(controller->playStream(c.list, 0));
    timeline.settle();
    ASSERT_TRUE(load->done);
    EXPECT_EQ(openedIds(), c.opened);
    EXPECT_EQ(controller->errorMessage(), "Conținutul nu poate fi redat momentan. (PLAY-001)");
    EXPECT_FALSE(controller->isLoading());
    EXPECT_EQ(players.alive(), 0);
    std::vector<std::string> expected;
    for (const int t : c.proxyTries) {
      expected.push_back("Playback failed, trying next proxy (" + std::to_string(t) +
                         "): Playerul: HTTP 404");
    }
    EXPECT_EQ(proxies.lines(), expected);
    // One "live_connect" reason for each log line: the constructor repeats the text
    // proxyTries.size() times, 3 and then 4.
    EXPECT_EQ(failoverReasons, std::vector<std::string>(c.proxyTries.size(), "live_connect"));
    // Ends the case's controller and its waits here, so that none of its steps falls into the next
    // case.
    controller->dispose();
    timeline.settle();
  }
}

TEST_F(LivePlayerControllerTest, AStreamThatNeverOpensTimesOutAfterFourteenSeconds) {
  players.script = [](const QString&) {
    FakePlayerScript s;
    s.opensAfterMs = std::nullopt;
    return s;
  };
  make();
  auto load = launch(controller->playStream(soloChannels(1), 0));
  // One millisecond short of the limit the load is still pending; the 20 ms after it reach 14.019
  // s, past the limit.
  timeline.advance(14s - 1ms);
  EXPECT_TRUE(controller->isLoading());
  timeline.advance(20ms);
  ASSERT_TRUE(load->done);
  EXPECT_EQ(controller->errorMessage(), "Conexiunea a expirat. Încercați din nou. (NET-003)");
  ASSERT_TRUE(controller->lastAttempt());
  EXPECT_EQ(controller->lastAttempt()->exception, "TimeoutError: TS: Playerul nu a pornit în 14s");
  EXPECT_TRUE(lastPlayer()->isDisposed());
  EXPECT_EQ(gate.activeKind(), ActivePlayerKind::none);
}

TEST_F(LivePlayerControllerTest, ABlackStartMovesToTheNextCandidateAfterTheMonitor) {
  const std::vector<LiveStream> list{channel(1, "Pro TV FHD"), channel(2, "Pro TV HD")};
  service.consolidateForDisplay(list);
  players.script = [](const QString& uri) {
    FakePlayerScript s;
    // Stream 1 alone lacks a picture; other ids keep the default script, so the second candidate
    // starts normally.
    if (streamIdOf(uri) == 1) s.pictureAfterMs = std::nullopt;  // plays, never a picture
    return s;
  };
  make();
  std::optional<std::int64_t> acceptedAt;
  controller->addListener([&] {
    // Keeps the first acceptance, as the second candidate becomes ready too and would overwrite
    // the time.
    if (controller->isReady() && !acceptedAt) acceptedAt = timeline.nowMs();
  });
  launch(controller->playStream(list, 0));
  timeline.advance(30s);
  ASSERT_TRUE(acceptedAt);
  ASSERT_EQ(openedIds(), (std::vector<std::int64_t>{1, 2}));
  // The black stream counts as started at first: the controller becomes ready, and 8.9 s after
  // that the next candidate is opened.
  EXPECT_EQ(players.opened[1]->openedAt - *acceptedAt, 8900);
  EXPECT_TRUE(players.opened[0]->isDisposed());
  EXPECT_EQ(controller->currentStream()->streamId, 2);
  EXPECT_TRUE(controller->isReady());
}

TEST_F(LivePlayerControllerTest, FiveNextPressesWithinASecondMakeTwoLoads) {
  make();
  const auto list = soloChannels(7);
  launch(controller->playStream(list, 4));
  timeline.advance(3s);
  ASSERT_TRUE(controller->isReady());
  players.opened.clear();
  // A channel takes 1.5 s to open: every press comes before the first zap's next check.
  players.script = [](const QString&) {
    FakePlayerScript s;
    s.opensAfterMs = 1500;
    return s;
  };
  std::vector<std::shared_ptr<testing::Launched<void>>> presses;
  for (int i = 0; i < 5; ++i) {
    presses.push_back(launch(controller->nextChannel()));
    // The presses fall at 0, 200, 400, 600 and 800 ms.
    timeline.advance(200ms);
  }
  timeline.advance(10s);
  for (const auto& p : presses) EXPECT_TRUE(p->done);
  // The first press starts a load of index 5. The other four come while it is opening and just
  // move the index, to 6, 0, 1 and 2, so one more load goes straight to id 102; 106, 100 and 101
  // are not opened.
  EXPECT_EQ(openedIds(), (std::vector<std::int64_t>{105, 102}));
  EXPECT_EQ(controller->index(), (4 + 5) % 7);
  EXPECT_TRUE(controller->isReady());
  EXPECT_EQ(players.alive(), 1);
  EXPECT_EQ(controller->controller(), lastPlayer());
}

TEST_F(LivePlayerControllerTest, ChannelChangesWrapAndKeepTheList) {
  make();
  const LivePlayerController::Streams list = soloChannels(3);
  launch(controller->playStream(list, 2));
  timeline.advance(2s);
  launch(controller->nextChannel());
  timeline.advance(2s);
  EXPECT_EQ(controller->index(), 0);
  launch(controller->previousChannel());
  timeline.advance(2s);
  EXPECT_EQ(controller->index(), 2);
  launch(controller->switchToStream(list[1]));
  timeline.advance(2s);
  EXPECT_EQ(controller->index(), 1);
  // Compares addresses, not contents: a zap must not copy the list.
  EXPECT_EQ(&controller->streams().items(), &list.items()) << "zaps move the index only";
  const LiveStream outside = channel(900, "Alt canal");
  launch(controller->switchToStream(outside));
  timeline.advance(2s);
  ASSERT_EQ(controller->streams().size(), 4u);
  EXPECT_EQ(controller->streams().front().streamId, 900);
  EXPECT_EQ(controller->streams()[1], list[0]) << "the old list follows in its order";
  EXPECT_EQ(controller->streams().back(), list[2]);
  EXPECT_EQ(controller->index(), 0);
  EXPECT_EQ(controller->currentStream()->streamId, 900);

  make();
  launch(controller->playStream(soloChannels(1), 0));
  timeline.advance(2s);
  const auto opened = players.opened.size();
  launch(controller->nextChannel());
  launch(controller->previousChannel());
  timeline.advance(2s);
  EXPECT_EQ(players.opened.size(), opened);  // one channel: neither does anything
}

// Load 100 is held up for a second, either in the factory or in the claim of the gate, and load
// 101 is started 300 ms into that delay. When the old load wakes, it must leave the new player,
// the ready state and the gate alone.
TEST_F(LivePlayerControllerTest, ALateClaimOrFactoryOfASupersededLoadTouchesOnlyItsOwnPlayer) {
  struct Case {
    const char* name;
    bool lateFactory;
  };
  for (const Case c : {Case{"late factory", true}, Case{"late claim", false}}) {
    SCOPED_TRACE(c.name);
    players.opened.clear();
    players.openDelay = [&](const QString& uri) {
      return c.lateFactory && streamIdOf(uri) == 100 ? 1000ms : 0ms;
    };
    // A preview holds the gate; its owner takes a second to stop the first time.
    int stops = 0;
    gate.setPreviewStopCallback([&]() -> QCoro::Task<void> {
      // The counter makes the first stop take a second and later ones end at once, so the second
      // load's own claim is not held up the same way. In the factory case the condition ends at
      // its first part and no stop waits.
      if (!c.lateFactory && stops++ == 0) {
        const PlaybackDelay wait = timeline.delay();
        co_await wait(1000ms);
      }
    });
    launch(gate.claim(ActivePlayerKind::livePreview, QStringLiteral("TS preview"), std::nullopt));
    timeline.advance(0ms);
    make();
    const auto list = soloChannels(2);
    auto slow = launch(controller->playStream(list, 0));
    timeline.advance(300ms);
    auto fast = launch(controller->playStream(list, 1));
    timeline.advance(5s);
    ASSERT_TRUE(slow->done);
    ASSERT_TRUE(fast->done);
    ASSERT_TRUE(controller->controller());
    EXPECT_EQ(streamIdOf(static_cast<FakePlayer&>(*controller->controller()).uri), 101);
    EXPECT_FALSE(controller->controller()->isDisposed());
    EXPECT_TRUE(controller->isReady());
    EXPECT_EQ(gate.activeKind(), ActivePlayerKind::live);
    for (const auto& p : players.opened) {
      if (streamIdOf(p->uri) == 100) {
        EXPECT_TRUE(p->isDisposed());
      }
    }
    // The late claim opened nothing at all.
    if (!c.lateFactory) {
      EXPECT_EQ(openedIds(), (std::vector<std::int64_t>{101}));
    }
    controller->dispose();
    timeline.settle();
  }
  // The function refers to the loop variable `c`, which is gone here, so it must not be called
  // again.
  players.openDelay = {};
}

TEST_F(LivePlayerControllerTest, AZapDuringThePlayCommandsWaitKeepsTheNewChannel) {
  // The first channel opens after 100 ms and then waits 150 ms after its play command; the
  // zap comes inside that wait. The old start, waking after it, must not hand its disposed
  // player back as the current one (the screen would drop the new channel's picture).
  make();
  const auto list = soloChannels(3);
  launch(controller->playStream(list, 0));
  // Lands inside the wait: the player opened at 100 ms and the wait runs to 250 ms.
  timeline.advance(150ms);
  ASSERT_EQ(openedIds(), (std::vector<std::int64_t>{100}));
  ASSERT_FALSE(controller->isReady());
  auto zap = launch(controller->nextChannel());
  std::vector<std::int64_t> shown;
  // Three seconds in steps of 10 ms, to catch a wrong player that is current for a short time.
  // Repeats are folded, so a list of 100, 101 is right, while 100, 101, 100, 101 would count 101
  // twice and fail below.
  for (int step = 0; step < 300; ++step) {
    timeline.advance(10ms);
    const auto& current = controller->controller();
    const std::int64_t id = current ? streamIdOf(static_cast<FakePlayer&>(*current).uri) : 0;
    if (id != 0 && (shown.empty() || shown.back() != id)) shown.push_back(id);
  }
  ASSERT_TRUE(zap->done);
  zap->rethrow();
  // The old channel may stay current until the new one opens, never after it.
  EXPECT_EQ(shown.back(), 101);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), 101), 1) << "the current player went back";
  ASSERT_TRUE(controller->controller());
  EXPECT_FALSE(controller->controller()->isDisposed());
  EXPECT_TRUE(controller->isReady());
  EXPECT_EQ(controller->index(), 1);
}

TEST_F(LivePlayerControllerTest, StopAndDisposeReleaseThePlayerAndTheGate) {
  make();
  launch(controller->playStream(soloChannels(2), 0));
  timeline.advance(2s);
  auto player = lastPlayer();
  auto stop = launch(controller->stopImmediately());
  timeline.advance(0ms);
  ASSERT_TRUE(stop->done);
  EXPECT_TRUE(player->isDisposed());
  EXPECT_FALSE(controller->controller());
  EXPECT_EQ(gate.activeKind(), ActivePlayerKind::none);

  launch(controller->playStream(soloChannels(2), 1));
  timeline.advance(2s);
  player = lastPlayer();
  std::weak_ptr<LivePlayerController> weak = controller;
  controller->dispose();
  // Drops the fixture's own pointer, so expiry after settle() shows that no pending step or
  // callback keeps the controller alive.
  controller.reset();
  timeline.settle();
  EXPECT_TRUE(weak.expired());
  EXPECT_TRUE(player->isDisposed());
  EXPECT_EQ(gate.activeKind(), ActivePlayerKind::none);
}

// --- catch-up -----------------------------------------------------------------------------------

class LiveCatchupTest : public LivePlayerControllerTest {
 protected:
  // A programme of 60.5 minutes from 7 March 2024, 09:05 (the test runs in Bucharest time).
  void SetUp() override {
    LivePlayerControllerTest::SetUp();
    const QDateTime start(QDate(2024, 3, 7), QTime(9, 5), Qt::LocalTime);
    programme.title = "Știrile";
    programme.start = "2024-03-07 09:05:00";
    programme.end = "2024-03-07 10:05:30";
    programme.startTimestamp = start.toSecsSinceEpoch();
    // 3630 s are 60 min 30 s, which matches the end text 10:05:30. The half minute shows in the
    // rounding of the lengths asked for below.
    programme.stopTimestamp = programme.startTimestamp + 3630;
    archive = channel(7, "Pro TV HD");
    archive.tvArchive = true;
    archive.tvArchiveDuration = 3;
    // Moves the clock to two hours after the programme's end. advance() takes a distance, so the
    // present time is subtracted from the target. make() comes after it, so no step of this
    // controller is pending during the jump.
    timeline.advance(
        std::chrono::milliseconds((programme.stopTimestamp + 7200) * 1000 - timeline.nowMs()));
    make();
    launch(controller->playCatchup(archive, programme, {archive}, 0));
    timeline.advance(1s);
  }

  // Moves on until the display position is `at`.
  void playTo(Duration at) {
    // Works forwards only, and relies on the archive playing at normal speed, so that the
    // difference in position is also the time to wait.
    const Duration now = controller->catchupDisplayPosition();
    ASSERT_LE(now, at);
    timeline.advance(at - now);
  }

  data::EpgEntry programme;
  LiveStream archive;
};

TEST_F(LiveCatchupTest, PlaysTheArchiveFromTheProgrammeStart) {
  ASSERT_TRUE(controller->isReady());
  // duration=63 is what is left of the programme, rounded up to whole minutes, plus two: 60.5
  // becomes 61, then 63.
  EXPECT_EQ(lastPlayer()->uri,
            "http://127.0.0.1:9/streaming/timeshift.php?username=user&password=s3cr3tPw&stream=7&"
            "start=2024-03-07:09-05&duration=63");
  EXPECT_EQ(controller->lastAttempt()->kind, "catchup");
  EXPECT_EQ(controller->lastAttempt()->programTitle, "Știrile");
}

TEST_F(LiveCatchupTest, TwoQuickRelativeSeeksMakeOneCommit) {
  test::LogCapture catchup("Catchup");
  const auto before = players.opened.size();
  launch(controller->seekRelative(30s));
  timeline.advance(200ms);
  launch(controller->seekRelative(30s));
  // Holds because the second press adds to the scrub position of the first; counted from the
  // player's position it would be near 31 s.
  EXPECT_GE(*controller->scrubPosition(), 60s);
  // The second press restarted the 280 ms wait, so 279 ms after it, 479 ms after the first,
  // nothing is opened yet.
  timeline.advance(279ms);
  EXPECT_EQ(players.opened.size(), before);
  timeline.advance(2s);
  EXPECT_EQ(players.opened.size(), before + 1);
  ASSERT_EQ(catchup.lines().size(), 1u);
  // The target is cut to whole minutes, so a little over 60 s gives offset 1 and the start 09:06.
  // 59.5 minutes are left, rounded up to 60, and 2 more give 62.
  EXPECT_EQ(catchup.lines()[0], "Catchup seek → start=2024-03-07:09-06 offset=1m dur=62m");
  EXPECT_EQ(controller->catchupOffset(), 60s);
  EXPECT_FALSE(controller->scrubPosition());
}

TEST_F(LiveCatchupTest, CommitsInWholeMinutesBySeekingOrReloading) {
  struct Case {
    const char* name;
    Duration scrub;
    bool reload;
    Duration offset;
    std::string logLine;
  };
  // From 10:20, +15 s gives 10:35, cut to 10:00, where the loaded stream begins, so a seek to 0 is
  // enough. +60 s gives 11:20, cut to 11:00, another minute, so the archive is reloaded from
  // 09:16; 49.5 minutes are left, which gives 50 + 2 = 52.
  const Case cases[] = {
      {"+15 s: back to 10:00 inside the player", 15s, false, 600s, ""},
      {"+60 s: reload at 11:00", 60s, true, 660s,
       "Catchup seek → start=2024-03-07:09-16 offset=11m dur=52m"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    launch(controller->seekTo(600s));
    timeline.advance(1s);
    ASSERT_EQ(controller->catchupOffset(), 600s);
    // From 10:20, the commit 280 ms after the scrub finds the player there.
    playTo(620s - LivePlayerController::kScrubDebounce);
    test::LogCapture catchup("Catchup");
    const auto before = players.opened.size();
    const auto player = lastPlayer();
    launch(controller->seekRelative(c.scrub));
    timeline.advance(3s);
    EXPECT_EQ(players.opened.size(), before + (c.reload ? 1 : 0));
    EXPECT_EQ(controller->catchupOffset(), c.offset);
    if (c.reload) {
      ASSERT_EQ(catchup.lines().size(), 1u);
      EXPECT_EQ(catchup.lines()[0], c.logLine);
    } else {
      EXPECT_TRUE(catchup.lines().empty());
      // Positions in the player count from the start of the loaded stream, so the programme's
      // 10:00 is 0 here.
      EXPECT_TRUE(player->calls.contains(QStringLiteral("seek %1").arg(0)));
    }
  }
}

// 3540 s leaves 90 s, rounded up to 2 minutes, and 2 more give 4. 3630 s is the programme's end;
// it is cut to 3600 s, which leaves 30 s, so 1 + 2 gives 3 and even a seek to the end asks for
// some minutes.
TEST_F(LiveCatchupTest, AReloadAsksForWhatIsLeftPlusTwoMinutes) {
  struct Case {
    Duration target;
    std::string logLine;
  };
  // 90 s left after 59:00; 30 s after the end minute 60:00.
  const Case cases[] = {
      {3540s, "Catchup seek → start=2024-03-07:10-04 offset=59m dur=4m"},
      {3630s, "Catchup seek → start=2024-03-07:10-05 offset=60m dur=3m"},
  };
  for (const auto& c : cases) {
    test::LogCapture catchup("Catchup");
    launch(controller->seekTo(c.target));
    timeline.advance(2s);
    ASSERT_EQ(catchup.lines().size(), 1u);
    EXPECT_EQ(catchup.lines()[0], c.logLine);
  }
}

TEST(LiveCatchupStart, FormatsTheArchiveStartInLocalTime) {
  EXPECT_EQ(LivePlayerController::formatCatchupStart(
                QDateTime(QDate(2024, 3, 7), QTime(9, 5), Qt::LocalTime)),
            "2024-03-07:09-05");
  data::EpgEntry entry;
  entry.start = "2024-03-07 23:50:00";
  struct Case {
    Duration offset;
    const char* expected;
  };
  // 659 s after 23:50 is 00:00:59, and the format drops the seconds. The last offset is 87,000 s,
  // one day and ten minutes, which goes over two midnights.
  for (const Case c : {Case{0s, "2024-03-07:23-50"}, Case{659s, "2024-03-08:00-00"},
                       Case{(24 * 60 + 10) * 60s, "2024-03-09:00-00"}}) {
    EXPECT_EQ(LivePlayerController::catchupStartParamAt(entry, c.offset), c.expected);
  }
  // An entry without a start gives no parameter instead of a made-up date.
  EXPECT_FALSE(LivePlayerController::catchupStartParamAt(data::EpgEntry{}, 0s));
}

}  // namespace
}  // namespace tarvio::playback

namespace tarvio::playback {
namespace {

TEST_F(LivePlayerControllerTest, ARestartReopensTheLastAddressWithItsShortLimit) {
  make();
  launch(controller->playStream(soloChannels(2), 1));
  timeline.advance(2s);
  ASSERT_TRUE(controller->isReady());
  const QString address = lastPlayer()->uri;
  const auto first = lastPlayer();

  launch(controller->playerRestart());
  timeline.advance(2s);
  ASSERT_EQ(players.opened.size(), 2u);
  EXPECT_TRUE(first->isDisposed());
  EXPECT_EQ(lastPlayer()->uri, address);
  EXPECT_TRUE(controller->isReady());
  EXPECT_EQ(controller->controller(), lastPlayer());

  // A restart whose stream never opens fails after 5 s; its player stays until the next start.
  players.script = [](const QString&) {
    FakePlayerScript s;
    s.opensAfterMs = std::nullopt;
    return s;
  };
  auto restart = launch(controller->playerRestart());
  // The restart allows 5 s, against 14 s for the first start of a stream that never opens; 1 ms
  // before that the task is still running.
  timeline.advance(5s - 1ms);
  EXPECT_FALSE(restart->done);
  timeline.advance(20ms);
  ASSERT_TRUE(restart->done);
  EXPECT_EQ(controller->errorMessage(), "Conexiunea a expirat. Încercați din nou. (NET-003)");
  EXPECT_FALSE(controller->isLoading());
  EXPECT_EQ(controller->controller(), lastPlayer());
  EXPECT_FALSE(lastPlayer()->isDisposed());
}

TEST_F(LivePlayerControllerTest, AnAdoptedPreviewCountsAsAStartedChannel) {
  make();
  // Builds the preview's player by hand, as no preview controller takes part: open, initialize,
  // play and claim of the gate, then one second, so that it is already running when it is handed
  // over.
  auto opened = launch(
      players.factory().networkUrl(false, {}, "http://127.0.0.1:9/live/user/s3cr3tPw/100.ts", {}));
  timeline.advance(0ms);
  auto previewPlayer = std::static_pointer_cast<FakePlayer>(*opened->value);
  launch(previewPlayer->initialize());
  launch(previewPlayer->play());
  const std::optional<QString> previewUrl = previewPlayer->uri;
  launch(gate.claim(ActivePlayerKind::livePreview, QStringLiteral("TS preview"), previewUrl));
  timeline.advance(1s);
  std::vector<std::int64_t> started;
  // Packs both values into one number: stream 100 with 0 ms gives 100,000.
  controller->setOnPlaybackStarted(
      [&](const LiveStream& s, std::int64_t ms) { started.push_back(s.streamId * 1000 + ms); });
  const auto list = soloChannels(3);
  auto adopt =
      launch(controller->adoptPreviewHandoff({previewPlayer, list[0], std::nullopt}, list, 0));
  timeline.advance(3s);
  ASSERT_TRUE(adopt->done);
  adopt->rethrow();
  EXPECT_TRUE(controller->isReady());
  EXPECT_EQ(controller->controller(), previewPlayer);
  EXPECT_EQ(players.opened.size(), 1u);
  EXPECT_EQ(gate.activeKind(), ActivePlayerKind::live);
  EXPECT_EQ(gate.record().label, "preview handoff");
  EXPECT_EQ(gate.record().url, "http://127.0.0.1:9/live/user/s3cr3tPw/100.ts");
  EXPECT_EQ(controller->successfulStarts(), 1);
  EXPECT_FALSE(controller->startupMetrics());
  EXPECT_EQ(started, (std::vector<std::int64_t>{100'000}));

  // Without a start record a restart reloads the channel; the next load counts as a zap.
  launch(controller->playerRestart());
  timeline.advance(2s);
  EXPECT_EQ(players.opened.size(), 2u);
  EXPECT_TRUE(previewPlayer->isDisposed());
  // The adoption was the first start and this reload the second.
  EXPECT_EQ(controller->successfulStarts(), 2);
}

}  // namespace
}  // namespace tarvio::playback

namespace tarvio::playback {
namespace {

TEST_F(LivePlayerControllerTest, ListQualityAndLiveChangesQueueALoad) {
  const std::vector<LiveStream> family{channel(1, "Pro TV FHD"), channel(2, "Pro TV HD"),
                                       channel(3, "Pro TV SD")};
  service.consolidateForDisplay(family);
  make();
  // Index 2 asks for the SD entry, but with no quality chosen the family starts at its best tier.
  launch(controller->playStream(family, 2));
  timeline.advance(2s);
  EXPECT_EQ(controller->currentStream()->streamId, 1);  // automatic: the best tier first

  launch(controller->switchQuality(catalogue::LiveQualityTier::sd));
  timeline.advance(2s);
  EXPECT_EQ(controller->currentStream()->streamId, 3);
  EXPECT_EQ(controller->qualityLabel(), "SD");

  auto list = soloChannels(4);
  launch(controller->replacePlaylistAndPlay(list[2], list));
  timeline.advance(2s);
  EXPECT_EQ(controller->index(), 2);
  EXPECT_EQ(controller->currentStream()->streamId, 102);

  launch(controller->togglePlayPause());
  timeline.advance(0ms);
  EXPECT_FALSE(lastPlayer()->isPlaying());
  launch(controller->togglePlayPause());
  timeline.advance(0ms);
  EXPECT_TRUE(lastPlayer()->isPlaying());

  // Back to live from an archived programme: the channel's live stream again.
  data::EpgEntry programme;
  programme.start = "2024-03-07 09:05:00";
  LiveStream archive = list[1];
  archive.tvArchive = true;
  launch(controller->playCatchup(archive, programme, list, 1));
  timeline.advance(2s);
  EXPECT_TRUE(controller->catchupEntry());
  launch(controller->switchToLive());
  timeline.advance(2s);
  EXPECT_FALSE(controller->catchupEntry());
  EXPECT_EQ(controller->catchupOffset(), Duration(0));
  EXPECT_TRUE(lastPlayer()->uri.endsWith("/101.ts"));
  EXPECT_TRUE(controller->isReady());
}

}  // namespace
}  // namespace tarvio::playback
