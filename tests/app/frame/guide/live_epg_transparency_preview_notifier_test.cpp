/*
 * Checks that the preview holds a value only between begin and end, that setters outside that span
 * change nothing, and that each percentage is clamped to 0 to 100.
 */
#include "frame/guide/live_epg_transparency_preview_notifier.h"

#include <gtest/gtest.h>

#include "support/state/provider_container.h"

using namespace tarvio::frame;

namespace {

TEST(LiveEpgTransparencyPreview, ClampsAndRunsOnlyBetweenBeginAndEnd) {
  tarvio::support::state::ProviderContainer c;
  auto& preview = c.notifier(liveEpgTransparencyPreviewProvider);
  preview.setBarPercent(40);
  EXPECT_EQ(c.read(liveEpgTransparencyPreviewProvider), std::nullopt);

  // Each argument is clamped by itself: -5 becomes 0 and 130 becomes 100.
  preview.begin(-5, 130);
  EXPECT_EQ(c.read(liveEpgTransparencyPreviewProvider), (LiveEpgTransparencyPreview{0, 100}));
  preview.setBarPercent(40);
  preview.setDetailsPercent(-1);
  EXPECT_EQ(c.read(liveEpgTransparencyPreviewProvider), (LiveEpgTransparencyPreview{40, 0}));
  preview.setDetailsPercent(250);
  EXPECT_EQ(c.read(liveEpgTransparencyPreviewProvider), (LiveEpgTransparencyPreview{40, 100}));

  preview.end();
  // A second end must leave the state cleared.
  preview.end();
  EXPECT_EQ(c.read(liveEpgTransparencyPreviewProvider), std::nullopt);
  preview.setDetailsPercent(10);
  EXPECT_EQ(c.read(liveEpgTransparencyPreviewProvider), std::nullopt);
}

}  // namespace
