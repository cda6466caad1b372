/*
 * Takes VodPlayerController through starts, retries, seeks, saves, stops and restarts with
 * scripted players, on a timeline that moves only when a test advances it. VodFixture owns what a
 * controller borrows, such as the gate and the player factory, and records what its callbacks
 * receive. Its titles name a downloaded file, so a start needs no event loop, only timeline steps.
 * A test launches a coroutine, advances the timeline and then reads the player's calls, the saves
 * and the gate. Controllers must be destroyed before their fixture, which lets their remaining
 * coroutines end.
 */
#include "playback/controllers/vod_player_controller.h"

#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "fake_player.h"
#include "fake_timeline.h"
#include "launched.h"
#include "playback/controllers/vod_playback_handoff.h"
#include "playback/global_playback_gate.h"
#include "playback/player_sheet_context.h"
#include "support/coro/blocking_wait.h"

namespace tarvio::playback {
namespace {

using namespace std::chrono_literals;
using testing::FakePlayer;
using testing::FakePlayers;
using testing::FakePlayerScript;
using testing::FakeTimeline;
using testing::launch;

constexpr const char* kUnplayable = "Conținutul nu poate fi redat momentan. (PLAY-001)";

// The default is a film of 3,000 s. A duration of 0 gives a player whose length stays unknown.
FakePlayerScript playing(std::int64_t durationMs = 3'000'000) {
  FakePlayerScript script;
  script.durationMs = durationMs;
  return script;
}

// A movie from a downloaded file on the fake timeline: no address to resolve.
struct VodFixture {
  VodFixture() {
    localFile = dir.filePath("movie.mp4");
    std::ofstream(localFile.toStdString()) << "media";
    // The member is read when the factory asks for a script, not here. A test can therefore change
    // it between two starts, as the failed restart does.
    players.script = [this](const QString&) { return script; };
  }
  // The controllers are gone by now: let their savers and audio checks see it and end.
  ~VodFixture() { timeline.settle(); }

  VodPlayerController::Title title() {
    VodPlayerController::Title t{
        .stream = data::VodStream{},
        .urls = data::PlaybackUrls("http://127.0.0.1:9", "ana", "secret-pass"),
        .localFilePath = localFile,
        .failover = [this](QString reason) -> QCoro::Task<bool> {
          failoverReasons.push_back(reason);
          co_return failoverAnswer;
        },
        .progress = [this](std::int64_t position, std::int64_t duration) -> QCoro::Task<void> {
          if (failNextSave) {
            // Cleared before the throw, so exactly one save fails and the next one goes through.
            failNextSave = false;
            throw std::runtime_error("disk full");
          }
          saved.emplace_back(position, duration);
          co_return;
        },
    };
    t.stream.streamId = 31;
    t.stream.containerExtension = "mp4";
    return t;
  }

  // The resolver, the user agent service and the repository stay unset. A title passed here
  // therefore needs an existing local file and its own progress callback.
  std::unique_ptr<VodPlayerController> make(VodPlayerController::Title t) {
    VodPlayerController::Services services;
    services.gate = &gate;
    services.runtime = timeline.runtime(players.factory());
    services.releaseAll = [this]() -> QCoro::Task<void> {
      ++releaseAllCalls;
      co_return;
    };
    return std::make_unique<VodPlayerController>(std::move(t), std::move(services));
  }

  // Starts and plays the title; the player's media opens 100 ms after it was made.
  std::unique_ptr<VodPlayerController> started(VodPlayerController::Title t) {
    auto controller = make(std::move(t));
    auto start = launch(controller->initialize());
    // Covers the 100 ms until the media opens and the start's next look at the player. A film has
    // thus already played for about 100 ms when a test begins its own steps, which is why later
    // positions are compared as whole seconds or with some slack.
    timeline.advance(200ms);
    EXPECT_TRUE(start->done);
    EXPECT_TRUE(controller->player());
    return controller;
  }
  std::unique_ptr<VodPlayerController> started() { return started(title()); }

  FakePlayer& lastPlayer() { return *players.opened.back(); }

  QTemporaryDir dir;
  QString localFile;
  // Has to stay above players, which is built on it and must be destroyed before it.
  FakeTimeline timeline;
  FakePlayers players{timeline};
  FakePlayerScript script = playing();
  GlobalPlaybackGate gate;
  bool failoverAnswer = false;
  std::vector<QString> failoverReasons;
  int releaseAllCalls = 0;
  bool failNextSave = false;
  std::vector<std::pair<std::int64_t, std::int64_t>> saved;
};

TEST(VodPlayerController, AFailedStartIsTriedAgainOnlyWhileTheFailoverSwitchesBackend) {
  struct Case {
    const char* name;
    bool withFailover;
    bool answer;
    int tries;
  };
  const Case cases[] = {
      {"failover stays", true, false, 1},
      {"failover switches every time", true, true, 5},
      {"no failover", false, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VodFixture f;
    // Every player of this fixture gets the script, so each try fails in the same way and only the
    // failover's answer decides how many there are.
    f.script.errorText = QStringLiteral("HTTP 404");
    f.failoverAnswer = c.answer;
    auto t = f.title();
    if (!c.withFailover) t.failover = {};
    auto controller = f.make(std::move(t));
    auto start = launch(controller->initialize());
    f.timeline.settle();
    ASSERT_TRUE(start->done);
    // A failed start reports through error() and must not throw; an exception that got out of
    // initialize() would surface here.
    start->rethrow();
    EXPECT_EQ(static_cast<int>(f.players.opened.size()), c.tries);
    EXPECT_EQ(f.players.alive(), 0);
    // The failover is asked between tries, not after the last one: five tries give min(5, 4) = 4
    // questions. A single try gives min(1, 4) = 1, since that question is the one answered with
    // false.
    EXPECT_EQ(static_cast<int>(f.failoverReasons.size()),
              c.withFailover ? std::min(c.tries, 4) : 0);
    for (const auto& reason : f.failoverReasons) EXPECT_EQ(reason, "vod_connect");
    // Everything is released before a repeated try but not before the first, so five tries make
    // four calls and one try makes none.
    EXPECT_EQ(f.releaseAllCalls, c.tries - 1);
    EXPECT_EQ(controller->error(), kUnplayable);
    EXPECT_FALSE(controller->loading());
    EXPECT_FALSE(controller->player());
    EXPECT_EQ(f.gate.activeKind(), ActivePlayerKind::none);
    ASSERT_TRUE(controller->diagnostics());
    // The local file has its own kind here; a title played from the network has "vod".
    EXPECT_EQ(controller->diagnostics()->kind, "vod_offline");
    EXPECT_EQ(controller->diagnostics()->exception, "Playerul: HTTP 404");
    EXPECT_FALSE(controller->diagnostics()->success);
  }
}

TEST(VodPlayerController, TheResumeSeekAndTheSpeedFollowTheOpenBeforeAndAfterPlay) {
  struct Case {
    const char* name;
    std::int64_t startSecs;
    double speed;
    // The calls the player must have received first, in this order. A resume seek belongs between
    // the volume and play, a changed speed after play.
    QStringList calls;
  };
  const Case cases[] = {
      {"from the start", 0, 1.0, {"initialize", "volume 1", "play"}},
      {"resume at 95 s", 95, 1.0, {"initialize", "volume 1", "seek 95000", "play"}},
      {"faster", 0, 1.5, {"initialize", "volume 1", "play", "speed 1.5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VodFixture f;
    auto t = f.title();
    t.startPositionSecs = c.startSecs;
    t.playbackSpeed = c.speed;
    auto controller = f.make(std::move(t));
    auto start = launch(controller->initialize());
    // One millisecond before the media opens. The next step of 20 ms passes the opening and leaves
    // time for the start to notice it.
    f.timeline.advance(99ms);
    // Nothing reaches the player before its media is open but the initialisation.
    EXPECT_EQ(f.lastPlayer().calls, QStringList{"initialize"});
    EXPECT_TRUE(controller->loading());
    f.timeline.advance(20ms);
    ASSERT_TRUE(start->done);
    // Only the leading calls are compared, so what the controller sends after its start does not
    // disturb the table.
    EXPECT_EQ(f.lastPlayer().calls.mid(0, c.calls.size()), c.calls);
    // The list is searched for whole entries, so the "speed 1.5" of the last row does not match.
    // Normal speed must not be sent at all.
    EXPECT_FALSE(f.lastPlayer().calls.contains("speed 1"));
    EXPECT_FALSE(controller->loading());
    EXPECT_EQ(f.gate.activeKind(), ActivePlayerKind::vod);
    EXPECT_EQ(f.gate.record().decoder, "libmpv");
    EXPECT_EQ(f.gate.record().url, "file://" + f.localFile);
    EXPECT_EQ(f.gate.record().playerState, "playing");
    ASSERT_TRUE(controller->diagnostics());
    EXPECT_TRUE(controller->diagnostics()->success);
    EXPECT_EQ(controller->diagnostics()->formatLabel, "MP4");
    EXPECT_EQ(controller->diagnostics()->entryUrl, "file://" + f.localFile.toStdString());
    EXPECT_EQ(controller->playAddress(), f.localFile);
  }
}

TEST(VodPlayerController, AStartEndsAtItsLimitOrAtOnceWhenTheStreamFailsBeforeItsPicture) {
  struct Case {
    const char* name;
    FakePlayerScript script;
    // The start must still run 100 ms before this time and be done at it. That pins the limit to
    // between 29,950 and 30,050 ms, and the stream that ends as it opens, at 100 ms, to between 50
    // and 150 ms.
    std::chrono::milliseconds endsBy;
    std::string exception;
  };
  FakePlayerScript never;
  // No opening time at all, so only the start's own limit can end the wait.
  never.opensAfterMs = std::nullopt;
  FakePlayerScript ends;
  ends.endsAtOpen = true;
  const Case cases[] = {
      {"never opens", never, 30'050ms,
       "TimeoutError: VOD: Playerul nu a pornit în 30s. Verificați conexiunea sau URL-ul."},
      {"ends as it opens", ends, 150ms, "Playerul: Eroare necunoscută a playerului"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VodFixture f;
    f.script = c.script;
    auto controller = f.make(f.title());
    auto start = launch(controller->initialize());
    f.timeline.advance(c.endsBy - 100ms);
    EXPECT_FALSE(start->done);
    f.timeline.advance(100ms);
    ASSERT_TRUE(start->done);
    EXPECT_TRUE(controller->error());
    EXPECT_EQ(controller->diagnostics()->exception, c.exception);
    EXPECT_EQ(f.players.alive(), 0);
  }
}

TEST(VodPlayerController, APauseInTheFirstSecondsStaysThroughTheLaterAudioChecks) {
  // The pauses are spread over the first seconds, so that each leaves a different share of the
  // audio checks still to come.
  for (const std::chrono::milliseconds pauseAt : {100ms, 1000ms, 3000ms, 5800ms}) {
    SCOPED_TRACE(pauseAt.count());
    VodFixture f;
    auto controller = f.started();
    f.timeline.advance(pauseAt);
    ASSERT_TRUE(controller->player()->value().isPlaying);
    launch(controller->togglePlayPause());
    f.timeline.advance(10ms);
    ASSERT_FALSE(controller->player()->value().isPlaying);
    // Drops the play of the start itself. A "play" found after the next 10 s could then only come
    // from the controller, against the viewer's pause.
    f.lastPlayer().calls.clear();
    f.timeline.advance(10s);
    EXPECT_FALSE(controller->player()->value().isPlaying);
    EXPECT_FALSE(f.lastPlayer().calls.contains("play"))
        << f.lastPlayer().calls.join(", ").toStdString();
    // The viewer's own play goes on as before.
    launch(controller->togglePlayPause());
    f.timeline.advance(10ms);
    EXPECT_TRUE(controller->player()->value().isPlaying);
  }
}

TEST(VodPlayerController, TheSaverStoresEachNewWholeSecondOnceWithTheKnownDuration) {
  struct Case {
    const char* name;
    std::optional<std::int64_t> knownDuration;
    std::int64_t stored;
  };
  const Case cases[] = {
      {"player's duration", std::nullopt, 3000},
      {"known duration", 5400, 5400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VodFixture f;
    auto t = f.title();
    t.knownDurationSecs = c.knownDuration;
    auto controller = f.started(std::move(t));
    f.timeline.advance(7s);
    // The film stays paused from here on, so the position changes only by the seeks and the saved
    // seconds are exact.
    launch(controller->togglePlayPause());
    launch(controller->seekTo(0ms));
    // Together with the 7 s before, this completes the saver's first round of 15 s, which finds
    // the film at 0 and stores nothing.
    f.timeline.advance(8s);
    EXPECT_TRUE(f.saved.empty()) << "0 s is never saved";
    launch(controller->seekTo(40'700ms));
    // Two more rounds with the film standing at 40.7 s. The first cuts the position to 40 and
    // stores it; the second finds the same whole second and stores nothing, so one save remains.
    f.timeline.advance(15s);
    f.timeline.advance(15s);
    ASSERT_EQ(f.saved.size(), 1u);
    EXPECT_EQ(f.saved[0], std::make_pair(std::int64_t{40}, c.stored));
    EXPECT_EQ(controller->lastSavedPositionSecs(), 40);
  }
}

TEST(VodPlayerController, AFailedSaveIsTriedAgainAndAnUnknownDurationSavesNothing) {
  VodFixture f;
  // The round at 15 s throws. The last saved position must stay at 0 and the saver must go on, so
  // that the round at 30 s stores the position it finds then.
  f.failNextSave = true;
  auto controller = f.started();
  f.timeline.advance(15s);
  EXPECT_TRUE(f.saved.empty());
  EXPECT_EQ(controller->lastSavedPositionSecs(), 0);
  f.timeline.advance(15s);
  ASSERT_EQ(f.saved.size(), 1u);
  EXPECT_EQ(f.saved[0].first, 30);

  VodFixture unknown;
  unknown.script = playing(0);
  auto other = unknown.started();
  // Time for three rounds of the saver, none of which may save while the length is unknown.
  unknown.timeline.advance(45s);
  EXPECT_TRUE(unknown.saved.empty());
}

TEST(VodPlayerController, StopSavesThePositionOnceFreesTheGateAndDisposeAfterItSavesNothing) {
  VodFixture f;
  auto controller = f.started();
  f.timeline.advance(7s);
  auto stop = launch(controller->stopImmediately());
  // Stopping needs no time of its own here, as the fixture's save finishes at once. Running what
  // is already due is enough.
  f.timeline.advance(0ms);
  ASSERT_TRUE(stop->done);
  ASSERT_EQ(f.saved.size(), 1u);
  EXPECT_EQ(f.saved[0].first, 7);
  EXPECT_FALSE(controller->player());
  EXPECT_TRUE(f.lastPlayer().isDisposed());
  EXPECT_EQ(f.gate.activeKind(), ActivePlayerKind::none);
  controller->dispose();
  // Time for four more rounds of the saver. Neither a saver that kept running nor the stop begun
  // by dispose() may add a second save.
  f.timeline.advance(60s);
  EXPECT_EQ(f.saved.size(), 1u);
}

TEST(VodPlayerController, AStopDuringAStartDisposesThePlayerItWasWaitingFor) {
  VodFixture f;
  f.script.opensAfterMs = 5000;
  auto controller = f.make(f.title());
  auto start = launch(controller->initialize());
  // The player has been made but its media opens only at 5 s, so the stop meets a start that is
  // waiting for the opening.
  f.timeline.advance(1s);
  ASSERT_EQ(f.players.opened.size(), 1u);
  auto stop = launch(controller->stopImmediately());
  f.timeline.advance(0ms);
  ASSERT_TRUE(stop->done);
  EXPECT_TRUE(f.lastPlayer().isDisposed());
  f.timeline.settle();
  ASSERT_TRUE(start->done);
  // A stopped start is not a failed one: it makes no second player, shows no message and does not
  // stay loading.
  EXPECT_EQ(f.players.opened.size(), 1u);
  EXPECT_FALSE(controller->player());
  EXPECT_FALSE(controller->error());
  EXPECT_FALSE(controller->loading());
  EXPECT_EQ(f.gate.activeKind(), ActivePlayerKind::none);
}

TEST(VodPlayerController, DestroyedRightAfterDisposeItsStopStillSavesAndReleases) {
  VodFixture f;
  auto t = f.title();
  // A save that takes a second, so the stop outlives the controller.
  auto& timeline = f.timeline;
  auto& saved = f.saved;
  t.progress = [&timeline, &saved](std::int64_t position,
                                   std::int64_t duration) -> QCoro::Task<void> {
    const PlaybackDelay wait = timeline.delay();
    co_await wait(1s);
    saved.emplace_back(position, duration);
  };
  auto controller = f.started(std::move(t));
  f.timeline.advance(9s);
  int notified = 0;
  // Connected only after the start, so the count covers just the time from dispose() on, in which
  // a controller about to go must not notify its listeners.
  QObject::connect(controller.get(), &VodPlayerController::changed, [&] { ++notified; });
  controller->dispose();
  // The stop is still in its one-second save at this point. It has to finish that save, dispose
  // the player and free the gate without the controller.
  controller.reset();
  f.timeline.advance(2s);
  ASSERT_EQ(f.saved.size(), 1u);
  EXPECT_EQ(f.saved[0].first, 9);
  EXPECT_TRUE(f.lastPlayer().isDisposed());
  EXPECT_EQ(f.gate.activeKind(), ActivePlayerKind::none);
  EXPECT_EQ(notified, 0);
}

TEST(VodPlayerController, PositionAndFractionFollowThePendingSeekAndTheClampedTarget) {
  VodFixture f;
  f.script = playing(120'000);
  auto controller = f.started();
  // Paused, so that the position stays where the seeks put it and can be compared exactly.
  launch(controller->togglePlayPause());
  launch(controller->seekTo(30s));
  EXPECT_EQ(controller->position(), 30s);
  // 30 s of the 120 s film.
  EXPECT_DOUBLE_EQ(controller->progressFraction(), 0.25);

  // Collects the fraction at each change. The first value comes while the seek is still pending,
  // so it shows that the target counts before the player has got there. 500 s is cut to the film's
  // 120 s, which gives 1.0 and not a fraction above 4.
  std::vector<double> duringSeek;
  QObject::connect(controller.get(), &VodPlayerController::changed,
                   [&] { duringSeek.push_back(controller->progressFraction()); });
  launch(controller->seekTo(500s));
  ASSERT_FALSE(duringSeek.empty());
  EXPECT_DOUBLE_EQ(duringSeek.front(), 1.0);
  EXPECT_FALSE(controller->pendingSeekTarget());

  // The lower end is clamped too: -5 s reaches the player as a seek to 0.
  launch(controller->seekTo(-5s));
  EXPECT_TRUE(f.lastPlayer().calls.contains("seek 0"));
  EXPECT_EQ(controller->position(), 0ms);
}

TEST(VodPlayerController, ARestartResumesWhereThePlayerHadGotAndKeepsTheLocalFile) {
  VodFixture f;
  auto t = f.title();
  t.startPositionSecs = 5;
  auto controller = f.started(std::move(t));
  f.timeline.advance(12s);
  auto restart = launch(controller->playerRestart());
  f.timeline.advance(200ms);
  ASSERT_TRUE(restart->done);
  ASSERT_EQ(f.players.opened.size(), 2u);
  EXPECT_TRUE(f.players.opened[0]->isDisposed());
  auto& second = f.lastPlayer();
  EXPECT_EQ(second.uri, f.localFile);
  EXPECT_EQ(controller->player().get(), &second);
  const auto seeks = second.calls.filter("seek ");
  ASSERT_EQ(seeks.size(), 1);
  // mid(5) drops "seek " and leaves the milliseconds. The film began at 5 s and then played for
  // about 12 s, so the new player must go to around 17,000 ms; a restart from the title's own
  // start position would give 5,000. The bound leaves a little slack.
  EXPECT_GE(seeks[0].mid(5).toLongLong(), 16'900);
  EXPECT_FALSE(controller->loading());
  EXPECT_EQ(f.gate.activeKind(), ActivePlayerKind::vod);
}

TEST(VodPlayerController, AFailedRestartShowsTheMessageAndFreesTheGate) {
  VodFixture f;
  auto controller = f.started();
  // Set after the first player was made, so that one keeps playing and only the player of the
  // restart fails.
  f.script.errorText = QStringLiteral("HTTP 500");
  auto restart = launch(controller->playerRestart());
  f.timeline.advance(200ms);
  ASSERT_TRUE(restart->done);
  restart->rethrow();
  EXPECT_EQ(controller->error(), kUnplayable);
  EXPECT_FALSE(controller->player());
  EXPECT_FALSE(controller->loading());
  EXPECT_EQ(f.players.alive(), 0);
  EXPECT_EQ(f.gate.activeKind(), ActivePlayerKind::none);
  // A restart that fails goes straight to the message. Unlike a failed start it does not ask the
  // failover, so there is no second try on another backend.
  EXPECT_TRUE(f.failoverReasons.empty());
}

TEST(VodPlayerController, ARestartBeforeAnyStartRunsTheStart) {
  VodFixture f;
  auto controller = f.make(f.title());
  // With no player there is no position to take over, so the call must go the same way as
  // initialize() and make exactly one player.
  auto restart = launch(controller->playerRestart());
  f.timeline.advance(200ms);
  ASSERT_TRUE(restart->done);
  EXPECT_EQ(f.players.opened.size(), 1u);
  EXPECT_TRUE(controller->player());
}

// Counts the requests for the audio sheet and keeps the players handed over for the subtitles, so
// the test can tell that it is the very player the controller holds.
struct RecordingSheets : PlayerSheetContext {
  void showAudioTracksSheet() override { ++audio; }
  void showSubtitleTracks(std::shared_ptr<AppVideoController> player) override {
    subtitlePlayers.push_back(std::move(player));
  }
  int audio = 0;
  std::vector<std::shared_ptr<AppVideoController>> subtitlePlayers;
};

TEST(VodPlayerController, TheTrackSheetsOpenForTheHeldPlayer) {
  VodFixture f;
  auto controller = f.started();
  RecordingSheets sheets;
  controller->showAudioTracksInfo(sheets);
  controller->showSubtitleTracksInfo(sheets);
  EXPECT_EQ(sheets.audio, 1);
  ASSERT_EQ(sheets.subtitlePlayers.size(), 1u);
  EXPECT_EQ(sheets.subtitlePlayers[0], controller->player());
  // An empty handoff holds nothing to wait for, so the task must be done as soon as it is
  // launched, with no timeline step.
  auto discard = launch(VodPlayerController::discardHandoff(VodPlaybackHandoff{}));
  EXPECT_TRUE(discard->done);
}

}  // namespace
}  // namespace tarvio::playback
