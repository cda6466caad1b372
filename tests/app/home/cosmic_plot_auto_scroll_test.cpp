#include "home/cosmic_plot_auto_scroll.h"

#include <gtest/gtest.h>

using tarvio::home::CosmicPlotAutoScroll;

namespace {

// Ticks until the offset reaches `offset` (or `limit` ticks); the number of ticks.
int ticksUntil(CosmicPlotAutoScroll& scroll, double offset, int limit = 100000) {
  int ticks = 0;
  while (scroll.offset() < offset - 1e-9 && ticks < limit) {
    scroll.tick();
    ++ticks;
  }
  return ticks;
}

}  // namespace

TEST(CosmicPlotAutoScroll, AnOverviewOverflowingByEightPixelsOrLessStaysAtTheTop) {
  for (const double overflow : {0.0, 3.0, 8.0}) {
    CosmicPlotAutoScroll scroll;
    scroll.restart(overflow);
    for (int i = 0; i < 400; ++i) scroll.tick();
    EXPECT_EQ(scroll.offset(), 0) << overflow;
    EXPECT_FALSE(scroll.active()) << overflow;
  }
}

TEST(CosmicPlotAutoScroll, ALongOverviewScrollsToItsEndRestsAndStartsOver) {
  CosmicPlotAutoScroll scroll;
  scroll.restart(35);  // 35 px at 3.5 px a second: 10 s, 200 ticks of 50 ms
  ASSERT_TRUE(scroll.active());
  EXPECT_EQ(ticksUntil(scroll, 35), 200);
  EXPECT_DOUBLE_EQ(scroll.offset(), 35);
  // Resting 6 s (120 ticks) at the end, then back to the top.
  for (int i = 0; i < 119; ++i) scroll.tick();
  EXPECT_DOUBLE_EQ(scroll.offset(), 35);
  scroll.tick();
  EXPECT_DOUBLE_EQ(scroll.offset(), 0);
  scroll.tick();
  EXPECT_NEAR(scroll.offset(), CosmicPlotAutoScroll::kStepPx, 1e-9);

  scroll.restart(20);  // a new overview mid-way: from the top
  EXPECT_DOUBLE_EQ(scroll.offset(), 0);
  scroll.stop();
  scroll.tick();
  EXPECT_DOUBLE_EQ(scroll.offset(), 0);
  EXPECT_FALSE(scroll.active());
}
