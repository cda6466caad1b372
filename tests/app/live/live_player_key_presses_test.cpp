/*
 * Drives the live player's key layer with hand-moved time and checks the strokes it passes on and
 * how it rates holds of OK and Back. Raw key events go in through feed and come out as press,
 * repeat or release in the strokes list, while the hold calls take their times as arguments and
 * don't read the fixture's clock.
 */
#include "live/live_player_key_presses.h"

#include <vector>

#include <gtest/gtest.h>

#include "app/playback/controllers/fake_timeline.h"
#include "manual_timers.h"

namespace tarvio::live {
namespace {

using namespace std::chrono_literals;
using Hold = LivePlayerKeyPresses::Hold;
using ui::KeyPhase;

class LivePlayerKeyPressesTest : public ::testing::Test {
 protected:
  // The key layer reads the clock; its held-back releases run on the timers.
  void advance(std::chrono::milliseconds by) {
    // The clock moves before the timers, so a held-back release that fires in the second step
    // already reads the new time.
    clock.advance(by);
    timers.advance(by);
  }

  playback::testing::FakeTimeline clock;
  test::ManualTimers timers;
  std::vector<ui::KeyStroke> strokes;
  // Declared last because it is built from the clock and timers above, and its callback writes to
  // strokes.
  LivePlayerKeyPresses keys{[this](const ui::KeyStroke& stroke) {
                              strokes.push_back(stroke);
                              return true;
                            },
                            clock, timers.timers()};
};

TEST_F(LivePlayerKeyPressesTest, UnmarkedPairsAreOneHoldWithItsRealRelease) {
  EXPECT_TRUE(keys.feed(true, Qt::Key_Return, 0, false));
  for (int i = 0; i < 5; ++i) {
    advance(100ms);
    keys.feed(false, Qt::Key_Return, 0, false);
    advance(10ms);
    keys.feed(true, Qt::Key_Return, 0, false);
  }
  // The pairs took 5 × 110 = 550 ms, so this release comes at 600; the 40 ms after it let the
  // held-back release out, still stamped 600.
  advance(50ms);
  keys.feed(false, Qt::Key_Return, 0, false);
  advance(40ms);
  ASSERT_GE(strokes.size(), 2u);
  EXPECT_EQ(strokes.front().phase, KeyPhase::press);
  EXPECT_EQ(strokes.back().phase, KeyPhase::release);
  for (std::size_t i = 1; i + 1 < strokes.size(); ++i) {
    EXPECT_EQ(strokes[i].phase, KeyPhase::repeat);
  }
  EXPECT_EQ(strokes.back().atMs - strokes.front().atMs, 600);
}

TEST_F(LivePlayerKeyPressesTest, HoldsAreLongFromFiveHundredMilliseconds) {
  struct Case {
    std::int64_t heldMs;
    Hold expected;
  };
  for (const Case& c : std::vector<Case>{
           {80, Hold::brief}, {499, Hold::brief}, {500, Hold::held}, {2000, Hold::held}}) {
    // Pressed at 1000, a release at 1499 is brief and one at 1500 is held: the limit itself counts
    // as long.
    keys.okPressed(1000);
    EXPECT_EQ(keys.okReleased(1000 + c.heldMs), c.expected) << c.heldMs;
    keys.backPressed(1000);
    EXPECT_EQ(keys.backReleased(1000 + c.heldMs), c.expected) << c.heldMs;
  }
}

TEST_F(LivePlayerKeyPressesTest, AReleaseWithoutItsPressIsNoHoldAndEndsIt) {
  EXPECT_EQ(keys.okReleased(1000), Hold::none);
  keys.okPressed(1000);
  EXPECT_EQ(keys.backReleased(2000), Hold::none) << "OK and Back are held apart";
  EXPECT_EQ(keys.okReleased(2000), Hold::held);
  EXPECT_EQ(keys.okReleased(2100), Hold::none) << "a release ends its hold";
}

// A sheet that opened on a press takes its release: the next press is a press again.
TEST_F(LivePlayerKeyPressesTest, APressAfterTheFocusLeftDuringItsHoldIsAPressAgain) {
  keys.okPressed(0);
  keys.feed(true, Qt::Key_Menu, 0, false);
  keys.focusLeft();
  advance(500ms);
  keys.feed(true, Qt::Key_Menu, 0, false);
  ASSERT_EQ(strokes.size(), 2u);
  EXPECT_EQ(strokes[0].phase, KeyPhase::press);
  EXPECT_EQ(strokes[1].phase, KeyPhase::press);
  // Unended, this hold would have lasted 600 ms and come back as held.
  EXPECT_EQ(keys.okReleased(600), Hold::none) << "the hold of OK ended with the focus";
}

}  // namespace
}  // namespace tarvio::live
