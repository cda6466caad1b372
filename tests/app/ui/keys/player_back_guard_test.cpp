/*
 * Tests a process-wide guard that swallows Back for a while: one static call sets a deadline and
 * another asks whether it still holds. The fixture swaps in a clock moved by hand, so the edges of
 * the span are checked to the millisecond without waiting.
 */
#include "ui/keys/player_back_guard.h"

#include <gtest/gtest.h>

namespace tarvio::ui {
namespace {

class PlayerBackGuardTest : public ::testing::Test {
 protected:
  // The guard is given a pointer to a member of the fixture, so TearDown must take it out before
  // the fixture dies.
  void SetUp() override { PlayerBackGuard::setClockForTesting(&m_clock); }
  void TearDown() override { PlayerBackGuard::setClockForTesting(nullptr); }

  support::ManualClock m_clock{50'000};
};

TEST_F(PlayerBackGuardTest, BackIsSwallowedUntilTheDeadlineThenActsAndClearsIt) {
  EXPECT_FALSE(PlayerBackGuard::consumeShellBackSuppression()) << "no deadline at start";
  PlayerBackGuard::suppressShellBack();
  m_clock.advance(1000);
  EXPECT_TRUE(PlayerBackGuard::consumeShellBackSuppression());
  EXPECT_TRUE(PlayerBackGuard::consumeShellBackSuppression()) << "the deadline stays";
  m_clock.advance(300);
  EXPECT_FALSE(PlayerBackGuard::consumeShellBackSuppression());
  // Cleared: even a clock that went back finds no deadline.
  m_clock.set(50'100);
  EXPECT_FALSE(PlayerBackGuard::consumeShellBackSuppression());
}

TEST_F(PlayerBackGuardTest, ADurationOfItsOwn) {
  PlayerBackGuard::suppressShellBack(std::chrono::milliseconds(200));
  m_clock.advance(199);
  EXPECT_TRUE(PlayerBackGuard::consumeShellBackSuppression());
  // 199 + 1 = 200 ms: at the deadline itself Back acts again.
  m_clock.advance(1);
  EXPECT_FALSE(PlayerBackGuard::consumeShellBackSuppression());
}

TEST(PlayerBackGuard, RunsOnTheSteadyClock) {
  PlayerBackGuard::suppressShellBack();
  EXPECT_TRUE(PlayerBackGuard::consumeShellBackSuppression());
  PlayerBackGuard::setClockForTesting(nullptr);
}

}  // namespace
}  // namespace tarvio::ui
