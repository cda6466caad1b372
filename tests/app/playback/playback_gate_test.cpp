/*
 * Drives the player registry with real controllers opened on a test media server, and the playback
 * gate with stop callbacks that only record their names. The registry tests look at disposal,
 * stream closing and the tracked count. That tracking is reached through static calls and so is
 * shared between tests: the exact counts hold only once the controllers of earlier tests are gone.
 * The gate tests claim, stop or release a kind, then compare the recorded stops, the gate's
 * record, the screen wake and the number of change notifications.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "playback/app_video_controller.h"
#include "playback/global_playback_gate.h"
#include "playback/mpv_player.h"
#include "playback/playback_connection_registry.h"
#include "playback/screen_wake.h"
#include "playback_test_env.h"
#include "support/coro/blocking_wait.h"

namespace tarvio::playback {
namespace {

using namespace std::chrono_literals;
using K = ActivePlayerKind;
using support::blockingWait;
using test_panel::MediaAsset;
using test_panel::MediaServer;
using testing::LogCapture;
using testing::openNetwork;

// Counts the gate's change notifications.
struct ChangeCount {
  // The lambda captures this and the connection is never undone here, so the counter must stay
  // where it is for as long as the gate can emit.
  explicit ChangeCount(GlobalPlaybackGate& gate) {
    QObject::connect(&gate, &GlobalPlaybackGate::changed, [this] { ++count; });
  }
  int count = 0;
};

std::string vodUrl() { return testing::mediaServer({MediaAsset::vod}).url(MediaServer::kVodPath); }

TEST(PlaybackConnectionRegistry, ANewPlayerReleasesTheOthers) {
  const std::string url = vodUrl();
  auto first = openNetwork(url, false);
  blockingWait(first->initialize());
  blockingWait(first->play());
  EXPECT_EQ(PlaybackConnectionRegistry::trackedCount(), 1);

  LogCapture log("PlaybackRegistry");
  // Passing true makes the opening release the players already tracked. The log line below counts
  // one player, so the new one is not part of the batch.
  auto second = openNetwork(url, true);
  EXPECT_TRUE(first->isDisposed());
  // The pause after the release ended only once the old engine had closed its stream.
  EXPECT_TRUE(first->hasClosedStream());
  EXPECT_FALSE(second->isDisposed());
  // The count is 1 although the test still holds both controllers: a disposed player leaves the
  // registry without waiting for its last reference to go.
  EXPECT_EQ(PlaybackConnectionRegistry::trackedCount(), 1);
  EXPECT_EQ(log.lines(), std::vector<QString>{"releaseAll: disposing 1 player(s)"});
}

TEST(PlaybackConnectionRegistry, ThePauseWaitsForAStreamAHolderKeepsOpenAtMost200Ms) {
  auto player = openNetwork(vodUrl(), false);
  blockingWait(player->initialize());
  // A surface's render context keeps the core (and its stream) alive past the disposal.
  const auto held = player->mpvPlayer()->handle();
  // Started after the player is initialised, so that the time to open the stream does not count
  // towards the pause.
  QElapsedTimer timer;
  timer.start();
  blockingWait(PlaybackConnectionRegistry::releaseAll());
  // The stream cannot close while held is in scope, so the wait runs its full length and ends with
  // the stream still open.
  EXPECT_GE(timer.elapsed(), PlaybackConnectionRegistry::kReleasePause.count());
  EXPECT_TRUE(player->isDisposed());
  EXPECT_FALSE(player->hasClosedStream());
}

TEST(PlaybackConnectionRegistry, ReleaseAllWithNothingTrackedDoesNothing) {
  LogCapture log("PlaybackRegistry");
  QElapsedTimer timer;
  timer.start();
  blockingWait(PlaybackConnectionRegistry::releaseAll());
  // With no player to release, the pause is skipped as well, not just the disposal and the log
  // line.
  EXPECT_LT(timer.elapsed(), PlaybackConnectionRegistry::kReleasePause.count());
  EXPECT_TRUE(log.lines().empty());
}

TEST(PlaybackConnectionRegistry, ReleaseExceptKeepsThePlayerNamed) {
  const std::string url = vodUrl();
  auto kept = openNetwork(url, false);
  NetworkUrlOptions options;
  // With releasing turned off, opening the second player leaves the first one alive, so two are
  // tracked when releaseExcept runs.
  options.releaseExistingPlayers = false;
  options.keepDuringRelease = kept;
  auto other = blockingWait(
      AppVideoController::networkUrl(false, {{"User-Agent", "T"}}, testing::qurl(url), options));
  EXPECT_FALSE(kept->isDisposed());
  EXPECT_EQ(PlaybackConnectionRegistry::trackedCount(), 2);

  blockingWait(PlaybackConnectionRegistry::releaseExcept(other));
  EXPECT_TRUE(kept->isDisposed());  // never initialised: disposed without volume and pause
  EXPECT_FALSE(other->isDisposed());
  // Only the excepted player is left by now, so a repeated call must change nothing.
  blockingWait(PlaybackConnectionRegistry::releaseExcept(other));
  EXPECT_FALSE(other->isDisposed());
  EXPECT_EQ(PlaybackConnectionRegistry::trackedCount(), 1);
}

TEST(PlaybackConnectionRegistry, ADroppedControllerIsNoLongerTracked) {
  auto player = openNetwork(vodUrl(), false);
  EXPECT_EQ(PlaybackConnectionRegistry::trackedCount(), 1);
  // Drops the test's reference without any release call. The count falling to 0 shows that the
  // registry does not keep a controller alive by itself.
  player.reset();
  EXPECT_EQ(PlaybackConnectionRegistry::trackedCount(), 0);
}

// A gate whose five owners record their stop calls.
struct GateFixture {
  // Declared before the gate, which is given its address: members are destroyed in reverse order,
  // so the wake object outlives the gate.
  RecordingScreenWake wake;
  GlobalPlaybackGate gate{&wake};
  std::vector<std::string> stops;

  GateFixture() {
    // Each callback owns a copy of its name but writes through this into stops, so the callbacks
    // are tied to this fixture's lifetime.
    const auto recorder = [this](std::string name) {
      return [this, name]() -> QCoro::Task<void> {
        stops.push_back(name);
        co_return;
      };
    };
    gate.setPreviewStopCallback(recorder("preview"));
    gate.setVodPrefetchStopCallback(recorder("prefetch"));
    gate.setLiveStopCallback(recorder("live"));
    gate.setVodStopCallback(recorder("vod"));
    gate.setRadioStopCallback(recorder("radio"));
  }
  // Blocks until the claim has finished, so stops can be read straight afterwards. The address
  // carries the account twice, before the host and in the path, which the redaction test relies
  // on.
  void claim(K kind) { blockingWait(gate.claim(kind, "TS", "http://u:p@host/live/u/p/1.ts")); }
};

TEST(GlobalPlaybackGate, AClaimStopsTheOtherKindsInTheFixedOrder) {
  struct Case {
    const char* name;
    K active;
    K claimed;
    std::vector<std::string> stops;
    bool awake;
  };
  // The full order is preview, prefetch, live, vod, radio, minus what belongs to the claimed kind.
  // A movie leaves out both vod and prefetch, so over live it gives preview, live, radio; a live
  // preview and a trailer both leave out preview. The screen stays awake for live, vod and radio,
  // but not for the two preview kinds.
  const Case cases[] = {
      {"live over a preview",
       K::livePreview,
       K::live,
       {"preview", "prefetch", "vod", "radio"},
       true},
      {"trailer over a preview",
       K::livePreview,
       K::trailerPreview,
       {"prefetch", "live", "vod", "radio"},
       false},
      {"movie over live", K::live, K::vod, {"preview", "live", "radio"}, true},
      {"radio over a movie", K::vod, K::radio, {"preview", "prefetch", "live", "vod"}, true},
      {"preview over a trailer",
       K::trailerPreview,
       K::livePreview,
       {"prefetch", "live", "vod", "radio"},
       false},
      {"the same kind again", K::live, K::live, {}, true},
      {"nothing active", K::none, K::radio, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GateFixture f;
    // Claiming from an idle gate stops nothing, so stops is still empty before the claim under
    // test.
    if (c.active != K::none) f.claim(c.active);
    EXPECT_TRUE(f.stops.empty());
    // Connected after the setup claim, so only the second claim is counted. Claiming the same kind
    // again also notifies once.
    ChangeCount changed(f.gate);
    f.claim(c.claimed);
    EXPECT_EQ(f.stops, c.stops);
    EXPECT_EQ(f.gate.activeKind(), c.claimed);
    EXPECT_EQ(f.wake.awake(), c.awake);
    EXPECT_EQ(changed.count, 1);
    const PlaybackGateRecord& record = f.gate.record();
    EXPECT_EQ(record.playerState, "starting");
    EXPECT_EQ(record.bufferState, "—");
    EXPECT_EQ(record.activeCount, 1);
    EXPECT_EQ(record.label, "TS");
  }
}

TEST(GlobalPlaybackGate, StopAllRunsEveryCallbackDisposesEveryPlayerAndClears) {
  GateFixture f;
  auto player = openNetwork(vodUrl(), false);
  f.claim(K::live);
  f.gate.updateState({.playerState = "playing", .bufferState = "ready", .error = "E1"});
  ChangeCount changed(f.gate);

  blockingWait(f.gate.stopAll());
  EXPECT_EQ(f.stops, (std::vector<std::string>{"preview", "prefetch", "live", "vod", "radio"}));
  EXPECT_TRUE(player->isDisposed());
  EXPECT_EQ(f.gate.activeKind(), K::none);
  // A default record plus the error must equal the gate's record, so the label, address and active
  // count from the claim have to be back at their defaults.
  PlaybackGateRecord cleared;
  cleared.error = "E1";  // the last error stays
  EXPECT_EQ(f.gate.record(), cleared);
  EXPECT_EQ(f.gate.record().playerState, "idle");
  EXPECT_FALSE(f.wake.awake());
  EXPECT_EQ(changed.count, 1);
}

TEST(GlobalPlaybackGate, StopAllWithAnExceptionKeepsTheKindAndNotifiesNobody) {
  GateFixture f;
  f.claim(K::vod);
  ChangeCount changed(f.gate);
  blockingWait(f.gate.stopAll(K::vod));
  // Excepting vod spares the prefetch callback too, just as a movie claim does.
  EXPECT_EQ(f.stops, (std::vector<std::string>{"preview", "live", "radio"}));
  EXPECT_EQ(f.gate.activeKind(), K::vod);
  EXPECT_EQ(changed.count, 0);
  EXPECT_TRUE(f.wake.awake());
}

// A release that names another kind than the active one is ignored, so an owner that was already
// replaced cannot clear the state of its successor.
TEST(GlobalPlaybackGate, ReleaseEndsOnlyTheActiveKind) {
  GateFixture f;
  f.claim(K::live);
  ChangeCount changed(f.gate);
  blockingWait(f.gate.release(K::vod));  // a late release of a stopped owner
  EXPECT_EQ(f.gate.activeKind(), K::live);
  EXPECT_EQ(changed.count, 0);

  blockingWait(f.gate.release(K::live));
  EXPECT_EQ(f.gate.activeKind(), K::none);
  EXPECT_EQ(f.gate.record().playerState, "idle");
  EXPECT_EQ(f.gate.record().url, std::nullopt);
  EXPECT_FALSE(f.wake.awake());
  EXPECT_EQ(changed.count, 1);
}

TEST(GlobalPlaybackGate, AFailingStopCallbackEndsTheClaim) {
  GateFixture f;
  f.claim(K::livePreview);
  f.gate.setVodPrefetchStopCallback([]() -> QCoro::Task<void> {
    throw std::runtime_error("prefetch stuck");
    // Never reached, but it makes the lambda a coroutine, so the exception travels through the
    // task instead of leaving the call itself.
    co_return;
  });
  EXPECT_THROW(f.claim(K::live), std::runtime_error);
  EXPECT_EQ(f.stops, std::vector<std::string>{"preview"});  // the later callbacks did not run
  // The claim ends before the kind is switched, so the earlier kind stays active even though its
  // own stop callback has already run.
  EXPECT_EQ(f.gate.activeKind(), K::livePreview);
}

TEST(GlobalPlaybackGate, UpdateStateSetsOnlyTheGivenFields) {
  GateFixture f;
  f.claim(K::vod);
  ChangeCount changed(f.gate);
  f.gate.updateState({.playerState = "playing", .format = "MKV"});
  // Fields not named here stay unset and leave the record alone, so the player state from the
  // first update survives. The error text is redacted when stored, while the claimed address below
  // keeps its account.
  f.gate.updateState({.bufferState = "ready", .error = "Failed to open http://h/movie/u/pw/1.mkv"});
  const PlaybackGateRecord& record = f.gate.record();
  EXPECT_EQ(record.playerState, "playing");
  EXPECT_EQ(record.bufferState, "ready");
  EXPECT_EQ(record.format, "MKV");
  EXPECT_EQ(record.error, "Failed to open http://h/movie/***/***/1.mkv");
  EXPECT_EQ(record.url, "http://u:p@host/live/u/p/1.ts");
  EXPECT_EQ(changed.count, 2);
}

TEST(GlobalPlaybackGate, LogsClaimedAddressesRedacted) {
  LogCapture log("Playback");
  GateFixture f;
  f.claim(K::live);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_FALSE(log.lines()[0].contains(":p@"));
  EXPECT_FALSE(log.lines()[0].contains("/u/p/"));
}

}  // namespace
}  // namespace tarvio::playback
