#include "playback/player_first_frame.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include "playback/app_video_controller.h"
#include "playback/mpv_player.h"
#include "playback/player_errors.h"
#include "playback_test_env.h"
#include "support/coro/blocking_wait.h"

namespace tarvio::playback {
namespace {

using namespace std::chrono_literals;
using support::blockingWait;
using test_panel::MediaAsset;
using test_panel::MediaServer;

std::shared_ptr<AppVideoController> vodPlayer() {
  auto& server = testing::mediaServer({MediaAsset::vod});
  return testing::openNetwork(server.url(MediaServer::kVodPath), false);
}

TEST(PlayerFirstFrame, AnswersWhenThePictureArrivesAndInitialises) {
  auto player = vodPlayer();
  blockingWait(player->mpvPlayer()->enableVideo());
  blockingWait(player->play());
  const auto elapsed = blockingWait(PlayerFirstFrame::waitVideo(player, 10s));
  EXPECT_LT(elapsed, 10'000);
  EXPECT_TRUE(player->value().isInitialized);
  EXPECT_EQ(player->value().size, (PictureSize{160, 90}));
}

TEST(PlayerFirstFrame, APictureKnownBeforeTheCallEndsTheWaitAtOnce) {
  auto player = vodPlayer();
  testing::startWithVideo(player);
  ASSERT_TRUE(testing::waitUntil([&] { return player->value().hasPicture(); }));
  // No video-parameter change follows; the wait must not run into its time-out.
  const auto elapsed = blockingWait(PlayerFirstFrame::waitVideo(player, 20s));
  EXPECT_LT(elapsed, 10'000);
}

TEST(PlayerFirstFrame, ATimeOutAnswersTheElapsedTimeWithoutPicture) {
  auto player = vodPlayer();  // no surface: video stays off, no picture ever comes
  blockingWait(player->play());
  const auto elapsed = blockingWait(PlayerFirstFrame::waitVideo(player, 600ms));
  EXPECT_GE(elapsed, 600);
  EXPECT_LT(elapsed, 1200);  // one deadline, not two
  EXPECT_TRUE(player->value().isInitialized);
  EXPECT_FALSE(player->value().hasPicture());
}

TEST(PlayerFirstFrame, ADisposedPlayerEndsTheWaitWithADisposalError) {
  for (const bool midWait : {false, true}) {
    SCOPED_TRACE(midWait ? "disposed during the wait" : "disposed before the wait");
    auto player = vodPlayer();  // video off: no picture ever comes
    if (midWait) {
      blockingWait(player->play());
      QTimer::singleShot(300, [player] { blockingWait(player->dispose()); });
    } else {
      blockingWait(player->dispose());
    }
    QElapsedTimer stopwatch;
    stopwatch.start();
    EXPECT_THROW(blockingWait(PlayerFirstFrame::waitVideo(player, 10s)), PlayerDisposedError);
    EXPECT_LT(stopwatch.elapsed(), 2000);  // not the 10 s deadline
  }
}

}  // namespace
}  // namespace tarvio::playback
