/*
 * Checks the text the overlay builds from a player snapshot, as an ordered list of lines plus a
 * separate estimated mark. A default snapshot gives the twelve fixed lines, and a filled native
 * one puts three optional lines among and after them, so the tests pin both wording and position.
 */
#include "live/player_info_overlay.h"

#include <gtest/gtest.h>

namespace tarvio::live {
namespace {

using playback::PlayerStatsSnapshot;
using playback::StatsSource;

TEST(PlayerInfoOverlay, AnEmptySnapshotReadsDashesAndEndsEstimated) {
  const PlayerStatsSnapshot empty;
  const QStringList lines = PlayerInfoOverlay::lines(empty);
  EXPECT_EQ(lines, (QStringList{"—", "FPS: N/A", "Video: —", "Audio: —", "HDR: —", "Color: —",
                                "Transfer: —", "Dec: — (—)", "Bitrate: N/A", "Network: N/A",
                                "Type: —", "Buffer: —"}));
  EXPECT_EQ(PlayerInfoOverlay::estimatedMark(empty), QStringLiteral("~ estimated"));
}

TEST(PlayerInfoOverlay, ANativeSnapshotShowsItsOptionalLinesInPlace) {
  PlayerStatsSnapshot s;
  s.source = StatsSource::native;
  s.resolution = QStringLiteral("1920x1080");
  s.fps = 25;
  s.videoCodec = QStringLiteral("h264");
  s.audioCodec = QStringLiteral("aac");
  s.hdr = QStringLiteral("SDR");
  s.dolbyVision = QStringLiteral("Profile 5");
  s.colorSpace = QStringLiteral("bt.709");
  s.transfer = QStringLiteral("bt.1886");
  s.bitDepth = 10;
  s.decoder = QStringLiteral("vaapi");
  s.decoderDetail = QStringLiteral("hw");
  s.bitrateMbps = 4.25;
  s.networkKbps = 750;
  s.typeLabel = QStringLiteral("HLS");
  s.bufferSeconds = 2.5;
  s.droppedFrames = 3;
  const QStringList lines = PlayerInfoOverlay::lines(s);
  // The twelve fixed lines plus DV, Depth and Dropped make 15; the size is asserted first because
  // lines[14] is read below.
  ASSERT_EQ(lines.size(), 15);
  EXPECT_EQ(lines[5], QStringLiteral("DV: Profile 5"));
  EXPECT_EQ(lines[8], QStringLiteral("Depth: 10-bit"));
  EXPECT_EQ(lines[9], QStringLiteral("Dec: vaapi (hw)"));
  EXPECT_EQ(lines[14], QStringLiteral("Dropped: 3"));
  EXPECT_TRUE(PlayerInfoOverlay::estimatedMark(s).isEmpty());
  // Only the depth changes here, so nothing else can account for the missing Depth line.
  s.bitDepth = 0;
  EXPECT_FALSE(PlayerInfoOverlay::lines(s).join('\n').contains(QStringLiteral("Depth:")))
      << "a depth below 1 reads \"—\" and hides its line";
}

}  // namespace
}  // namespace tarvio::live
