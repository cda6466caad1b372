/*
 * Counts how often a video surface attaches itself to a fake player as sizes, play events,
 * notifications and ticks arrive. Each test binds a player through a source, causes events in a
 * chosen order and compares the attach count, which makes the order of the setup calls part of the
 * test. Signals act at once, but the watch for a missing picture runs on a timer, so tests let it
 * run out before they trust a final count. The last test covers the plain view, which follows its
 * source more strictly.
 */
#include "playback/surfaces/stable_mpv_video.h"

#include <gtest/gtest.h>

#include <QQuickItem>

#include "app/playback/surfaces/fake_surface_player.h"
#include "playback/surfaces/app_video_view.h"
#include "support/quick/qml_test_util.h"

using namespace tarvio;
using playback::StableMpvVideo;
using test::FakeSurfacePlayer;
using test::FakeSurfaceSource;

namespace {

// The watch of 15 ticks then takes about 150 ms.
constexpr int kTickMs = 10;

// A StableMpvVideo with a short tick, shown in a window.
struct Shown {
  // Declared first because the surface is built in its content item. Members are destroyed in
  // reverse order, so the source goes before the window and its surface.
  std::unique_ptr<QQuickWindow> window = test::makeBlackWindow(320, 180);
  FakeSurfaceSource source;
  StableMpvVideo* surface = new StableMpvVideo(window->contentItem());

  Shown() {
    surface->setNoVideoInterval(kTickMs);
    surface->setSize({320, 180});
  }
  // Lets the no-video watch run out (15 ticks) with room to spare.
  void runOutTheWatch() {
    test::waitUntil([this] { return !surface->watching(); }, 3000);
    // Another five tick lengths, so that an attach coming after the end of the watch would still
    // be counted.
    test::waitUntil([] { return false; }, kTickMs * 5);
  }
};

}  // namespace

TEST(StableMpvVideo, PlayingWithoutPictureReattachesFourteenTimesThenStops) {
  Shown shown;
  FakeSurfacePlayer player;
  // Set before binding; a later change would send a playing event, which attaches once more and
  // spoils the count.
  player.setPlaying(true);
  shown.source.setPlayer(&player);
  shown.surface->setSource(&shown.source);
  EXPECT_EQ(shown.surface->attachCount(), 1);  // the first attach on synchronising
  EXPECT_TRUE(shown.surface->watching());
  shown.runOutTheWatch();
  EXPECT_FALSE(shown.surface->watching());
  // The 15th tick ends the watch without attaching.
  EXPECT_EQ(shown.surface->attachCount(), 1 + 14);
  EXPECT_FALSE(shown.surface->pictureShown());
}

// A track libmpv switched on mid-playback can stay without a frame: every fourth re-attach then
// selects it anew, and a picture ends the restarts.
TEST(StableMpvVideo, WithRestartsEveryFourthReattachOfAPictureLessPlayerSelectsTheTrackAnew) {
  for (const bool restarts : {false, true}) {
    SCOPED_TRACE(restarts);
    Shown shown;
    shown.surface->setRestartsStalledVideo(restarts);
    FakeSurfacePlayer player;
    player.setPlaying(true);
    shown.source.setPlayer(&player);
    shown.surface->setSource(&shown.source);
    shown.runOutTheWatch();
    // Ticks 4, 8 and 12 of the 14 that re-attach.
    EXPECT_EQ(shown.surface->attachCount(), 1 + 14);
    EXPECT_EQ(shown.surface->restartCount(), restarts ? 3 : 0);
    EXPECT_EQ(player.restarted.size(), restarts ? 3 : 0);
    EXPECT_FALSE(shown.surface->watching());
  }
  Shown shown;
  shown.surface->setRestartsStalledVideo(true);
  FakeSurfacePlayer player;
  player.setPlaying(true);
  shown.source.setPlayer(&player);
  shown.surface->setSource(&shown.source);
  // Stops after the restart on tick 4, so the size set next has to prevent those of ticks 8 and
  // 12.
  test::waitUntil([&] { return shown.surface->restartCount() == 1; }, 3000);
  ASSERT_EQ(shown.surface->restartCount(), 1);
  player.setSize(160, 90);
  shown.runOutTheWatch();
  EXPECT_EQ(shown.surface->restartCount(), 1);
  EXPECT_TRUE(shown.surface->dimensionsReady());
}

TEST(StableMpvVideo, PausedWithoutPictureIsWatchedButNotReattached) {
  Shown shown;
  FakeSurfacePlayer player;
  shown.source.setPlayer(&player);
  shown.surface->setSource(&shown.source);
  shown.runOutTheWatch();
  // The fake starts out not playing, so the ticks pass without attaching.
  EXPECT_EQ(shown.surface->attachCount(), 1);
  EXPECT_EQ(shown.surface->fingerprint(), "no|false|1280|720");
}

TEST(StableMpvVideo, SizeAfterTheFirstAttachAttachesExactlyOnceMore) {
  Shown shown;
  FakeSurfacePlayer player;
  shown.surface->setOutputSize({854, 480});
  shown.source.setPlayer(&player);
  shown.surface->setSource(&shown.source);
  ASSERT_EQ(shown.surface->attachCount(), 1);
  EXPECT_FALSE(shown.surface->pictureShown());
  // The height is still 0, so only widthChanged is emitted.
  player.setSize(1920, 0);  // half a size does nothing
  EXPECT_EQ(shown.surface->attachCount(), 1);
  // The width is unchanged, so heightChanged is the single event behind the one extra attach.
  player.setSize(1920, 1080);
  EXPECT_EQ(shown.surface->attachCount(), 2);
  EXPECT_TRUE(shown.surface->dimensionsReady());
  EXPECT_EQ(shown.surface->fingerprint(), "no|false|854|480");
  // Later size events, notifications and ticks change nothing while the ready flag is set.
  player.setSize(1280, 720);
  shown.source.notify();
  shown.runOutTheWatch();
  EXPECT_EQ(shown.surface->attachCount(), 2);
  // A playing event still re-attaches (the picture may have been lost on a restart).
  player.setPlaying(true);
  EXPECT_EQ(shown.surface->attachCount(), 3);
}

TEST(StableMpvVideo, PlayerWithSizeAttachesOnce) {
  Shown shown;
  FakeSurfacePlayer player;
  player.setSize(640, 360);
  shown.source.setPlayer(&player);
  shown.surface->setSource(&shown.source);
  shown.runOutTheWatch();
  EXPECT_EQ(shown.surface->attachCount(), 1);
  // Not ready although the picture shows: the size was there at binding and no size event
  // followed.
  EXPECT_FALSE(shown.surface->dimensionsReady());
  EXPECT_TRUE(shown.surface->pictureShown());
}

TEST(StableMpvVideo, NotificationOfAPlayingPlayerWithoutPictureReattaches) {
  Shown shown;
  FakeSurfacePlayer player;
  shown.source.setPlayer(&player);
  shown.surface->setSource(&shown.source);
  shown.runOutTheWatch();
  player.setPlaying(true);  // playing event: attach again
  EXPECT_EQ(shown.surface->attachCount(), 2);
  shown.source.notify();
  EXPECT_EQ(shown.surface->attachCount(), 3);
  // Hidden: neither playing events nor notifications attach.
  shown.surface->setVisible(false);
  // The player is already playing, and setting the same state again emits nothing, so it has to
  // stop first.
  player.setPlaying(false);
  player.setPlaying(true);
  shown.source.notify();
  EXPECT_EQ(shown.surface->attachCount(), 3);
}

TEST(StableMpvVideo, NewConfigurationRebindsTheSamePlayerAndNewPlayerStartsOver) {
  Shown shown;
  FakeSurfacePlayer first;
  first.setSize(640, 360);
  shown.source.setPlayer(&first);
  shown.surface->setSource(&shown.source);
  ASSERT_EQ(shown.surface->attachCount(), 1);
  shown.surface->setOutputSize({854, 480});
  EXPECT_EQ(shown.surface->boundPlayer(), &first);
  EXPECT_EQ(shown.surface->attachCount(), 3);  // rebind, then the size is known: ready
  EXPECT_EQ(shown.surface->fingerprint(), "no|false|854|480");

  FakeSurfacePlayer second;
  shown.source.setPlayer(&second);
  EXPECT_EQ(shown.surface->boundPlayer(), &second);
  // A new player resets the count to its own first attach, whereas rebinding the same player went
  // on counting from 1 to 3.
  EXPECT_EQ(shown.surface->attachCount(), 1);
  EXPECT_FALSE(shown.surface->dimensionsReady());
  // Events of the old player reach nobody.
  first.setPlaying(true);
  first.setSize(1920, 1080);
  EXPECT_EQ(shown.surface->attachCount(), 1);

  shown.source.setPlayer(nullptr);  // a notification with no player keeps the binding
  EXPECT_EQ(shown.surface->boundPlayer(), &second);
  // Unlike a notification without a player, a new source without one clears the binding and the
  // count.
  FakeSurfaceSource empty;
  shown.surface->setSource(&empty);
  EXPECT_EQ(shown.surface->boundPlayer(), nullptr);
  EXPECT_EQ(shown.surface->attachCount(), 0);
}

TEST(StableMpvVideo, DisposedPlayerLeavesBlack) {
  Shown shown;
  auto player = std::make_unique<FakeSurfacePlayer>();
  player->setSize(640, 360);
  shown.source.setPlayer(player.get());
  shown.surface->setSource(&shown.source);
  ASSERT_TRUE(shown.surface->pictureShown());
  // The source must let go before the player is destroyed, or it would keep a dangling pointer.
  // This notification leaves the surface bound, so it is the destruction that has to clear it.
  shown.source.setPlayer(nullptr);
  player.reset();
  EXPECT_EQ(shown.surface->boundPlayer(), nullptr);
  EXPECT_FALSE(shown.surface->pictureShown());
}

TEST(AppVideoView, FollowsItsControllerAndOnlyIt) {
  auto window = test::makeBlackWindow(320, 180);
  auto* view = new playback::AppVideoView(window->contentItem());
  FakeSurfaceSource oldSource;
  FakeSurfaceSource newSource;
  FakeSurfacePlayer a;
  FakeSurfacePlayer b;
  FakeSurfacePlayer c;
  oldSource.setPlayer(&a);
  view->setSource(&oldSource);
  EXPECT_EQ(view->boundPlayer(), &a);
  oldSource.setPlayer(&b);
  EXPECT_EQ(view->boundPlayer(), &b);
  newSource.setPlayer(&c);
  view->setSource(&newSource);
  EXPECT_EQ(view->boundPlayer(), &c);
  oldSource.setPlayer(&a);  // the old controller is no longer heard
  EXPECT_EQ(view->boundPlayer(), &c);
  newSource.setPlayer(nullptr);
  // Here a notification without a player does unbind, where StableMpvVideo keeps its player.
  EXPECT_EQ(view->boundPlayer(), nullptr);
}
