/*
 * Checks how a screen's size and pixel ratio become a tier with a largest height and bitrate. The
 * first test covers the plain mapping, the second the flag that lifts a small screen by one tier.
 */
#include "playback/trailers/trailer_preview_display_cap.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace tarvio::playback {
namespace {

TEST(TrailerPreviewDisplayCap, ShorterPhysicalSideChoosesTheTier) {
  struct Case {
    double width, height, ratio;
    TrailerPreviewDisplayTier tier;
    int heightPx;
    std::int64_t bitrate;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The shorter side times the ratio decides: 1280x720 at 2.0 gives 1440 and full HD, 1920x1080 at
  // 2.0 gives 2160 and 4K. A shorter side of 999 stays in the lowest tier and 1000 reaches the
  // next. A size or ratio that is not a number falls to the lowest tier.
  const Case cases[] = {
      {1280, 720, 1.0, TrailerPreviewDisplayTier::hdReady, 720, 5'000'000},
      {1920, 1080, 1.0, TrailerPreviewDisplayTier::fullHd, 1080, 15'000'000},
      {1280, 720, 2.0, TrailerPreviewDisplayTier::fullHd, 1080, 15'000'000},
      {1920, 1080, 2.0, TrailerPreviewDisplayTier::uhd4k, 2160, 35'000'000},
      {3840, 999, 1.0, TrailerPreviewDisplayTier::hdReady, 720, 5'000'000},
      {1000, 4000, 1.0, TrailerPreviewDisplayTier::fullHd, 1080, 15'000'000},
      {nan, 1080, 1.0, TrailerPreviewDisplayTier::hdReady, 720, 5'000'000},
      {1920, 1080, nan, TrailerPreviewDisplayTier::hdReady, 720, 5'000'000},
  };
  for (const auto& c : cases) {
    const auto cap = TrailerPreviewDisplayCap::fromLogicalSize(c.width, c.height, c.ratio);
    EXPECT_EQ(cap, (TrailerPreviewDisplayCap{c.tier, c.heightPx, c.bitrate}))
        << c.width << "x" << c.height << "@" << c.ratio;
  }
}

TEST(TrailerPreviewDisplayCap, RaiseLiftsOnlyTheLowestTier) {
  EXPECT_EQ(TrailerPreviewDisplayCap::fromContext(1280, 720, 1.0, true).tier,
            TrailerPreviewDisplayTier::fullHd);
  EXPECT_EQ(TrailerPreviewDisplayCap::fromContext(1280, 720, 1.0, false).tier,
            TrailerPreviewDisplayTier::hdReady);
  // 2160 is in the top tier already, so the flag changes nothing.
  EXPECT_EQ(TrailerPreviewDisplayCap::fromContext(1920, 1080, 2.0, true).tier,
            TrailerPreviewDisplayTier::uhd4k);
  EXPECT_EQ(TrailerPreviewBandwidth::maxBitrateBps, 4'500'000);
}

}  // namespace
}  // namespace tarvio::playback
