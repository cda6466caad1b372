/*
 * Plays a generated video file through the audio player and checks that sound advances while no
 * video track or output is opened.
 */
#include "plugins/audio_player/audio_player.h"

#include <functional>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include "playback/mpv_player.h"
#include "support/coro/blocking_wait.h"
#include "test_panel/media/media_library.h"

namespace tarvio::plugins {
namespace {

// Runs short 20 ms event loops instead of sleeping, so Qt events are delivered on this thread
// while it waits. The condition is asked once more at the end, so success right at the time-out
// still counts.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < timeoutMs) {
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return done();
}

TEST(AudioPlayer, PlaysTheSoundOfAFileWithoutOpeningItsVideo) {
  QTemporaryDir folder;
  test_panel::MediaLibrary media(folder.path().toStdString());
  media.ensure({test_panel::MediaAsset::vod});
  const auto player = AudioPlayer().createPlayer();
  // No sound device in the tests.
  support::blockingWait(player->setString("ao", "null"));
  support::blockingWait(
      player->loadFile(QString::fromStdString(media.file(test_panel::MediaAsset::vod).string())));
  support::blockingWait(player->play());

  // Waits for real progress, so the checks below see a playing file and not one still opening.
  ASSERT_TRUE(waitUntil([&] { return player->state().position > 0.5; }));
  EXPECT_EQ(player->getString("vid"), QString("no"));
  EXPECT_EQ(player->getString("current-vo"), std::nullopt);
  EXPECT_EQ(player->state().width, 0);
  EXPECT_GT(player->state().duration, 3.5);
  player->dispose();
}

}  // namespace
}  // namespace tarvio::plugins
