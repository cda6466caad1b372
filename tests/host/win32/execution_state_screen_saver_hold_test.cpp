/*
 * Checks that the hold asks Windows to keep the display on and gives that up again. One test goes
 * through the real system call and reads the thread's state back; the others swap in a recording
 * setter, so calls can be counted and refused.
 */
#include "host/win32/execution_state_screen_saver_hold.h"

#include <vector>

#include <gtest/gtest.h>

namespace tarvio::host::win32 {
namespace {

constexpr EXECUTION_STATE kRequired = ES_DISPLAY_REQUIRED | ES_SYSTEM_REQUIRED;

// The thread's continuous execution state as the system keeps it: a request without
// ES_CONTINUOUS answers the state in place and leaves it so.
EXECUTION_STATE continuousState() {
  // The call returns the state from before it, so the ES_SYSTEM_REQUIRED passed here does not show
  // up in its own answer.
  return SetThreadExecutionState(ES_SYSTEM_REQUIRED) & (ES_CONTINUOUS | kRequired);
}

TEST(ExecutionStateScreenSaverHold, HoldsTheDisplayOnThroughTheSystemCallAndGivesItBack) {
  {
    ExecutionStateScreenSaverHold hold;
    hold.hold(true);
    EXPECT_TRUE(hold.holding());
    EXPECT_EQ(continuousState(), ES_CONTINUOUS | kRequired);
    hold.hold(false);
    EXPECT_FALSE(hold.holding());
    EXPECT_EQ(continuousState(), ES_CONTINUOUS);
    hold.hold(true);
    EXPECT_EQ(continuousState(), ES_CONTINUOUS | kRequired);
  }
  // Gone while held: the display may sleep again.
  EXPECT_EQ(continuousState(), ES_CONTINUOUS);
}

std::vector<EXECUTION_STATE> gCalls;
bool gRefuse = false;

EXECUTION_STATE recordState(EXECUTION_STATE state) {
  gCalls.push_back(state);
  // Zero is how SetThreadExecutionState reports failure; any other value counts as the previous
  // state.
  return gRefuse ? 0 : ES_CONTINUOUS;
}

class RecordedExecutionState : public ::testing::Test {
 protected:
  void SetUp() override {
    gCalls.clear();
    gRefuse = false;
    setExecutionStateSetter(recordState);
  }
  // The setter is global, so the recorder has to be taken out before other tests run.
  void TearDown() override { setExecutionStateSetter(nullptr); }
};

TEST_F(RecordedExecutionState, HoldingTwiceAsksOnceAndARefusedHoldIsAskedAgain) {
  ExecutionStateScreenSaverHold hold;
  hold.hold(false);
  EXPECT_TRUE(gCalls.empty()) << "nothing held, nothing to give back";

  gRefuse = true;
  hold.hold(true);
  EXPECT_FALSE(hold.holding());
  gRefuse = false;
  hold.hold(true);
  hold.hold(true);
  EXPECT_TRUE(hold.holding());
  hold.hold(false);
  // The first kHeld is the refused request and the second the accepted one; the repeated
  // hold(true) adds no third.
  EXPECT_EQ(gCalls, (std::vector<EXECUTION_STATE>{ExecutionStateScreenSaverHold::kHeld,
                                                  ExecutionStateScreenSaverHold::kHeld,
                                                  ExecutionStateScreenSaverHold::kReleased}));
}

}  // namespace
}  // namespace tarvio::host::win32
