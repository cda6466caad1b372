/*
 * Drives the radio player bar and the audio surface over a fixture that plays a loopback station.
 * The bar is checked first as a view model whose lines follow the player, then as QML buttons
 * walked and pressed by keys. The surface test runs once per engine and compares the surface
 * before, during and after play. Some state changes later than the call that causes it, so those
 * checks wait with a time limit.
 */
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include "playback/mpv_options.h"
#include "radio/radio_player_bar_view_model.h"
#include "radio_bar_fixture.h"
#include "test_panel/media/media_library.h"
#include "ui/controls/tv_display_name.h"

namespace tarvio::radio {
namespace {

using tarvio::test::activeFocusName;
using tarvio::test::pressKey;
using tarvio::test::waitUntil;

// A missing item gives a marker text, so a comparison fails with a readable value instead of a
// null dereference.
QString textOf(const test::RadioBarFixture& f, const char* name) {
  auto* item = f.item(name);
  return item ? item->property("text").toString() : QStringLiteral("<none>");
}

TEST(RadioPlayerBarViewModel, TheLinesFollowThePlayer) {
  test::RadioBarFixture f;
  RadioPlayerBarViewModel vm(*f.container);
  EXPECT_FALSE(vm.hasStation());
  EXPECT_EQ(vm.idleText(), "Player — selectați un post");
  f.playLoopback();
  EXPECT_TRUE(vm.hasStation());
  EXPECT_EQ(vm.statusLine(), "Bitrate: 128 kbps · Audio");
  EXPECT_TRUE(vm.visualizerShown());
  EXPECT_TRUE(vm.visualizerPlaying());
  EXPECT_EQ(vm.modeIcon(), "equalizer");
  // The title may arrive after playLoopback returns, so it is waited for, unlike the status line.
  ASSERT_TRUE(waitUntil([&] { return !vm.titleLine().isEmpty(); }, 10000));
  EXPECT_EQ(vm.titleLine(), "Acum: Bar Song");
  EXPECT_TRUE(vm.errorLine().isEmpty());
  support::blockingWait(f.player->stop());
  EXPECT_FALSE(vm.hasStation());
  EXPECT_TRUE(vm.titleLine().isEmpty());
}

TEST(RadioPlayerBar, TheButtonsAreReachedByKeysAndAct) {
  test::RadioBarFixture f;
  f.show();
  ASSERT_TRUE(f.scene->root()) << f.scene->error().toStdString();
  EXPECT_EQ(textOf(f, "radioBarIdleText"), "Player — selectați un post");
  EXPECT_FALSE(f.item("radioBarPlayPause")->isVisible());

  f.playLoopback();
  // The expected text goes through TvDisplayName::line because the bar holds the display form,
  // while the view model's titleLine is the plain text.
  ASSERT_TRUE(waitUntil(
      [&] { return textOf(f, "radioBarTitle") == ui::TvDisplayName::line("Acum: Bar Song"); },
      10000));
  EXPECT_EQ(textOf(f, "radioBarName"), ui::TvDisplayName::line("Loopback FM"));
  EXPECT_EQ(textOf(f, "radioBarStatus"), "Bitrate: 128 kbps · Audio");

  auto& window = f.scene->window();
  // Focus is put on the first button by hand so that the walk starts from a known place: four
  // Rights reach order[4], then four Lefts return to order[0].
  f.item("radioBarMode")->forceActiveFocus();
  const char* order[] = {"radioBarMode", "radioBarStyle", "radioBarFullscreen", "radioBarPlayPause",
                         "radioBarStop"};
  EXPECT_EQ(activeFocusName(window), order[0]);
  for (int i = 1; i < 5; ++i) {
    pressKey(window, Qt::Key_Right);
    EXPECT_EQ(activeFocusName(window), order[i]);
  }
  for (int i = 3; i >= 0; --i) {
    pressKey(window, Qt::Key_Left);
    EXPECT_EQ(activeFocusName(window), order[i]);
  }
  // OK on the mode button steps the visualizer to wave and its icon to waves; the style button
  // beside it then raises the variant to 1.
  pressKey(window, Qt::Key_Return);
  EXPECT_EQ(f.visualizer->mode(), RadioVisualizerMode::wave);
  EXPECT_EQ(f.item("radioBarMode")->findChild<QQuickItem*>("radioBarIcon")->property("kind"),
            "waves");
  pressKey(window, Qt::Key_Right);
  pressKey(window, Qt::Key_Enter);
  EXPECT_EQ(f.visualizer->variant(), 1);

  pressKey(window, Qt::Key_Right);
  pressKey(window, Qt::Key_Right);
  ASSERT_EQ(activeFocusName(window), "radioBarPlayPause");
  pressKey(window, Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return !f.player->isPlaying(); }, 5000));
  // The player and the icon are awaited separately, since the icon may follow the player's state a
  // little later.
  EXPECT_TRUE(waitUntil(
      [&] {
        return f.item("radioBarPlayPause")
                   ->findChild<QQuickItem*>("radioBarIcon")
                   ->property("kind") == "play";
      },
      2000));
  // Stop empties the bar, so its buttons go and focus passes it by.
  pressKey(window, Qt::Key_Right);
  pressKey(window, Qt::Key_Return);
  ASSERT_TRUE(waitUntil([&] { return !f.player->hasStation(); }, 5000));
  EXPECT_TRUE(waitUntil([&] { return f.item("radioBarIdle")->isVisible(); }, 2000));
  EXPECT_TRUE(f.scene->warnings().isEmpty())
      << f.scene->warnings().join(QLatin1Char('\n')).toStdString();
}

// The shell keeps the surface mounted: 48 by 48 over the video engine's player while the radio
// plays through it, empty while the audio-only player plays and once stopped.
TEST(RadioAudioSurface, HoldsTheVideoEngineOnlyWhileItPlaysTheStation) {
  // The null audio output lets mpv play without a sound device.
  playback::setMpvOptionOverrides({{"ao", "null"}});
  QTemporaryDir media;
  test_panel::MediaLibrary library(media.path().toStdString());
  library.ensure({test_panel::MediaAsset::radioMp3});
  struct Case {
    bool audioOnlyPlays;
    int size;
  };
  // When the audio-only player does not play, the video engine takes the station, so {false, 48}
  // expects a sized surface with a source and {true, 0} an empty one without.
  for (const Case c : {Case{false, 48}, Case{true, 0}}) {
    SCOPED_TRACE(c.audioOnlyPlays ? "audio-only" : "video engine");
    test::RadioBarFixture f(&library);
    f.audio.plays = c.audioOnlyPlays;
    f.showSurface();
    ASSERT_TRUE(f.scene->root()) << f.scene->error().toStdString();
    auto* surface = f.item("surface");
    auto* view = f.item("radioAudioSurfaceView");
    ASSERT_TRUE(surface && view);
    EXPECT_EQ(surface->width(), 0);
    f.playLoopback();
    ASSERT_TRUE(f.player->isPlaying()) << f.player->error().toStdString();
    EXPECT_EQ(f.player->usesAudioPlayer(), c.audioOnlyPlays);
    EXPECT_EQ(surface->width(), c.size);
    EXPECT_EQ(surface->height(), c.size);
    EXPECT_EQ(view->property("source").value<QObject*>() != nullptr, !c.audioOnlyPlays);
    // Waiting for the stop to finish matters: size and source are read straight after it, with no
    // further wait.
    support::blockingWait(f.player->stop());
    EXPECT_EQ(surface->width(), 0);
    EXPECT_EQ(view->property("source").value<QObject*>(), nullptr);
    EXPECT_TRUE(f.scene->warnings().isEmpty())
        << f.scene->warnings().join(QLatin1Char('\n')).toStdString();
  }
}

}  // namespace
}  // namespace tarvio::radio
