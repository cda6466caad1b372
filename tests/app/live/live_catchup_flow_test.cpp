/*
 * Checks the time-out of the catch-up seek bar and the marks that let a start count once, on a
 * clock the test moves by hand.
 */
#include "live/live_catchup_flow.h"

#include <gtest/gtest.h>

#include "manual_timers.h"

namespace tarvio::live {
namespace {

using namespace std::chrono_literals;

class LiveCatchupFlowTest : public ::testing::Test {
 protected:
  // Declared before `flow`, which is built on its timers and must not outlive them.
  test::ManualTimers clock;
  int changes = 0;
  LiveCatchupFlow flow{clock.timers(), [this] { ++changes; }};
};

// Today's flow: the seek bar and its time-out, and the once-per-start marks.
TEST_F(LiveCatchupFlowTest, TheBarShowsAndHidesSixSecondsAfterItsLastUse) {
  EXPECT_TRUE(flow.barVisible());
  flow.revealBar();
  clock.advance(5s);
  // Restarts the wait five seconds in: the next five bring the total to ten, yet only the sixth
  // second after this call hides the bar.
  flow.revealBar();
  clock.advance(5s);
  EXPECT_TRUE(flow.barVisible()) << "each use restarts the wait";
  clock.advance(1s);
  EXPECT_FALSE(flow.barVisible());
  flow.hideBarLater();
  EXPECT_FALSE(flow.barVisible()) << "a later hide shows nothing";
  EXPECT_EQ(changes, 3);
}

TEST_F(LiveCatchupFlowTest, EachCatchupStartIsTakenOnceAndTheFirstAutoHideArmsOnce) {
  EXPECT_FALSE(flow.takeStart(false));
  EXPECT_TRUE(flow.takeStart(true));
  EXPECT_FALSE(flow.takeStart(true));
  EXPECT_FALSE(flow.takeStart(false)) << "back to live forgets the start";
  EXPECT_TRUE(flow.takeStart(true));
  EXPECT_TRUE(flow.armFirstAutoHide());
  EXPECT_FALSE(flow.armFirstAutoHide());
}

}  // namespace
}  // namespace tarvio::live
