#include "playback/controllers/channel_preview_controller.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/catalogue/live_rules_fixture.h"
#include "fake_player.h"
#include "fake_timeline.h"
#include "launched.h"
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

class ChannelPreviewTest : public catalogue::test::LiveRulesTest {
 protected:
  void TearDown() override {
    if (preview) preview->dispose();
    timeline.settle();
    launch(PlaybackConnectionRegistry::releaseAll());
    timeline.settle();
    LiveRulesTest::TearDown();
  }

  void make(ChannelPreviewOptions options = {}) {
    if (preview) preview->dispose();
    options.runtime = timeline.runtime(players.factory());
    options.runtime.gate = &gate;
    preview = ChannelPreviewController::create(
        data::PlaybackUrls("http://127.0.0.1:9", "user", "s3cr3tPw"), "TarvioTests/1.0",
        std::move(options));
  }

  // A player of some other owner, tracked like every player.
  std::shared_ptr<FakePlayer> otherPlayer() {
    auto opened = launch(players.factory().networkUrl(false, {}, "http://127.0.0.1:9/other", {}));
    timeline.advance(0ms);
    return std::static_pointer_cast<FakePlayer>(*opened->value);
  }

  FakeTimeline timeline;
  FakePlayers players{timeline};
  GlobalPlaybackGate gate;
  std::shared_ptr<ChannelPreviewController> preview;
  const std::vector<LiveStream> rows = [] {
    std::vector<LiveStream> list;
    for (int i = 0; i < 10; ++i) list.push_back(channel(200 + i, "Canal " + std::to_string(i)));
    return list;
  }();
};

TEST_F(ChannelPreviewTest, FocusMovingAcrossTenRowsOpensOnePlayer) {
  make();
  for (const auto& row : rows) {
    preview->schedulePreview(row);
    timeline.advance(100ms);
  }
  timeline.advance(2s);
  ASSERT_EQ(players.opened.size(), 1u);
  EXPECT_TRUE(players.opened[0]->uri.endsWith("/209.ts"));
  EXPECT_EQ(preview->controller(), players.opened[0]);
  EXPECT_EQ(preview->previewStream()->streamId, 209);
  EXPECT_FALSE(preview->isStarting());
  EXPECT_EQ(gate.activeKind(), ActivePlayerKind::livePreview);
  EXPECT_EQ(gate.record().bufferState, "preview");
  // The row already previewing: nothing new.
  preview->schedulePreview(rows.back());
  timeline.advance(1s);
  EXPECT_EQ(players.opened.size(), 1u);
}

TEST_F(ChannelPreviewTest, NeverStartsOverFullScreenPlayback) {
  make();
  launch(gate.claim(ActivePlayerKind::live, QStringLiteral("TS"), std::nullopt));
  timeline.advance(0ms);
  auto live = otherPlayer();
  launch(preview->startPreviewNow(rows[0]));
  timeline.advance(2s);
  EXPECT_EQ(players.opened.size(), 1u);  // only the full-screen one
  EXPECT_FALSE(live->isDisposed());
  EXPECT_TRUE(live->calls.isEmpty());
  EXPECT_EQ(gate.activeKind(), ActivePlayerKind::live);
  EXPECT_FALSE(preview->previewStream());
}

TEST_F(ChannelPreviewTest, AFailedTransportStreamIsFollowedByHls) {
  for (const bool tsOnly : {false, true}) {
    SCOPED_TRACE(tsOnly ? "ts only" : "ts then hls");
    players.opened.clear();
    players.script = [](const QString& uri) {
      FakePlayerScript s;
      if (uri.endsWith(".ts")) {
        s.opensAfterMs = 300;
        s.errorText = "HTTP 502";
      }
      return s;
    };
    ChannelPreviewOptions options;
    options.tsOnlyPreview = tsOnly;
    make(options);
    test::LogCapture log("ChannelPreview");
    launch(preview->startPreviewNow(rows[3]));
    timeline.advance(3s);
    ASSERT_EQ(players.opened.size(), tsOnly ? 1u : 2u);
    EXPECT_TRUE(players.opened[0]->isDisposed());
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines()[0],
              "Preview failed (TS http://127.0.0.1:9/live/***/***/203.ts): Playerul: HTTP 502");
    if (!tsOnly) {
      EXPECT_TRUE(players.opened[1]->uri.endsWith("/203.m3u8"));
      EXPECT_EQ(players.opened[1]->openedAt - *players.opened[0]->disposedAt, 200);
      EXPECT_EQ(preview->controller(), players.opened[1]);
      EXPECT_EQ(log.lines().back(), "Preview started list=203 play=203 (HLS)");
    } else {
      EXPECT_FALSE(preview->controller());
    }
    EXPECT_FALSE(preview->isStarting());
  }
}

TEST_F(ChannelPreviewTest, ALateAttemptAfterAFullScreenClaimRetiresOnlyItsOwnPlayer) {
  players.script = [](const QString&) {
    FakePlayerScript s;
    s.opensAfterMs = 1000;
    return s;
  };
  make();
  launch(preview->startPreviewNow(rows[1]));
  timeline.advance(300ms);
  ASSERT_EQ(players.opened.size(), 1u);
  // The full-screen player claims while the preview still initialises.
  launch(gate.claim(ActivePlayerKind::live, QStringLiteral("TS"), std::nullopt));
  auto live = otherPlayer();
  timeline.advance(3s);
  EXPECT_TRUE(players.opened[0]->isDisposed());
  EXPECT_FALSE(live->isDisposed());
  EXPECT_FALSE(preview->controller());
  EXPECT_EQ(gate.activeKind(), ActivePlayerKind::live);
}

// Every player released while the preview still starts (the viewer opened something else): the
// start ends quietly, without a failure on the gate and without trying HLS.
TEST_F(ChannelPreviewTest, PlayersReleasedWhileStartingEndTheStartWithoutAFailure) {
  players.script = [](const QString&) {
    FakePlayerScript s;
    s.opensAfterMs = 1000;
    return s;
  };
  make();
  test::LogCapture log("ChannelPreview");
  launch(preview->startPreviewNow(rows[2]));
  timeline.advance(300ms);
  ASSERT_EQ(players.opened.size(), 1u);
  launch(PlaybackConnectionRegistry::releaseAll());
  timeline.advance(3s);
  EXPECT_EQ(players.opened.size(), 1u);
  EXPECT_TRUE(players.opened[0]->isDisposed());
  EXPECT_FALSE(preview->controller());
  EXPECT_FALSE(preview->isStarting());
  EXPECT_FALSE(gate.record().error);
  for (const auto& line : log.lines()) EXPECT_FALSE(line.starts_with("Preview failed")) << line;
}

TEST_F(ChannelPreviewTest, HandsOverOnlyTheInitialisedPlayerOfThatRow) {
  ChannelPreviewOptions options;
  options.fastZapPreview = true;
  make(options);
  launch(preview->startPreviewNow(rows[0]));
  timeline.advance(1s);
  ASSERT_TRUE(preview->controller());
  // Row 1 starts slowly while row 0's player is still shown.
  players.script = [](const QString&) {
    FakePlayerScript s;
    s.opensAfterMs = 2000;
    return s;
  };
  launch(preview->startPreviewNow(rows[1]));
  timeline.advance(500ms);
  EXPECT_FALSE(preview->takeHandoffFor(rows[1]));  // the shown player is row 0's
  EXPECT_FALSE(preview->takeHandoffFor(rows[0]));  // the preview moved to row 1
  EXPECT_FALSE(preview->takeHandoffFor(rows[5]));
  timeline.advance(3s);
  const auto handoff = preview->takeHandoffFor(rows[1]);
  ASSERT_TRUE(handoff);
  EXPECT_EQ(handoff->controller, players.opened.back());
  EXPECT_EQ(handoff->stream.streamId, 201);
  EXPECT_EQ(handoff->url, "http://127.0.0.1:9/live/user/s3cr3tPw/201.ts");
  EXPECT_TRUE(preview->handedOff());
  EXPECT_FALSE(preview->controller());
  timeline.advance(0ms);
  EXPECT_EQ(gate.activeKind(), ActivePlayerKind::none);

  // The live screen's stop pass cancels the preview: the adopted player plays on.
  launch(preview->cancelPreview(true));
  timeline.advance(1s);
  EXPECT_FALSE(handoff->controller->isDisposed());
  EXPECT_TRUE(players.opened[0]->isDisposed());
}

TEST_F(ChannelPreviewTest, APinnedPreviewIgnoresAPlainCancel) {
  ChannelPreviewOptions options;
  options.mutePreviewAudio = true;
  make(options);
  launch(preview->startPreviewNow(rows[2]));
  timeline.advance(1s);
  auto player = players.opened.back();
  EXPECT_EQ(player->volume, 0);
  preview->setPinned(true);
  launch(preview->maintainPinnedPlayback());
  timeline.advance(100ms);
  EXPECT_EQ(player->volume, 1);
  launch(preview->cancelPreview());
  timeline.advance(100ms);
  EXPECT_FALSE(player->isDisposed());
  launch(preview->cancelPreview(true));
  timeline.advance(100ms);
  EXPECT_TRUE(player->isDisposed());
  EXPECT_FALSE(preview->pinned());
  EXPECT_EQ(gate.activeKind(), ActivePlayerKind::none);
}

TEST_F(ChannelPreviewTest, PinnedPlaysWithSoundOnlyWhereTheScreenAsksForIt) {
  struct Case {
    const char* name;
    bool soundWhenPinned;
    double pinnedVolume;
  };
  for (const Case c : {Case{"the list's pin", true, 1}, Case{"the hero's keep-alive", false, 0}}) {
    SCOPED_TRACE(c.name);
    ChannelPreviewOptions options;
    options.mutePreviewAudio = true;
    options.soundWhenPinned = c.soundWhenPinned;
    make(options);
    // Pinned before it starts (the hero's way) and kept running afterwards.
    preview->setPinned(true);
    launch(preview->startPreviewNow(rows[3]));
    timeline.advance(2s);
    auto player = players.opened.back();
    EXPECT_EQ(player->volume, c.pinnedVolume);
    launch(preview->maintainPinnedPlayback());
    timeline.advance(2s);
    EXPECT_EQ(player->volume, c.pinnedVolume);
    EXPECT_EQ(player->calls.contains("volume 1"), c.pinnedVolume == 1)
        << player->calls.join(", ").toStdString();
    launch(preview->cancelPreview(true));
    timeline.advance(100ms);
  }
}

}  // namespace
}  // namespace tarvio::playback
