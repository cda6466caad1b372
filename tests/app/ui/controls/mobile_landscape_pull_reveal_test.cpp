/*
 * Checks a pull-down gesture by feeding it heights and counting its signals. A press at 72 or
 * above on the screen arms it, and downward movement adding up to 44 fires reveal, once for that
 * press.
 */
#include "ui/controls/mobile_landscape_pull_reveal.h"

#include <vector>

#include <gtest/gtest.h>

namespace tarvio::ui {
namespace {

// A press, then the moves to the given heights: how many reveals came.
int revealsOf(double pressY, const std::vector<double>& moves) {
  MobileLandscapePullReveal pull;
  int reveals = 0;
  QObject::connect(&pull, &MobileLandscapePullReveal::reveal, [&] { ++reveals; });
  pull.pressed(pressY);
  for (const double y : moves) pull.moved(y);
  return reveals;
}

TEST(MobileLandscapePullRevealTest, OnlyAPullFromTheTopBandOfFortyFourDownRevealsOncePerPress) {
  struct Case {
    const char* name;
    double pressY;
    std::vector<double> moves;
    int reveals;
  };
  // Upward moves neither add nor subtract. From 10, the heights 40, 20, 34 give 30 down, 20
  // ignored and 14 down, which makes 44; 40, 0, 10 give only 30 and 10.
  const Case cases[] = {
      {"44 down from the top", 10, {30, 54}, 1},
      {"43 down is not enough", 10, {53}, 0},
      {"pressed on the band's edge", 72, {116}, 1},
      {"pressed below the band", 73, {200}, 0},
      {"upward moves do not count", 10, {40, 0, 10}, 0},
      {"downward moves add up between upward ones", 10, {40, 20, 34}, 1},
      {"once per press however far", 0, {50, 100, 200, 400}, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(revealsOf(c.pressY, c.moves), c.reveals) << c.name;
  }
}

TEST(MobileLandscapePullRevealTest, TheCountStartsAgainWithTheNextPress) {
  MobileLandscapePullReveal pull;
  int reveals = 0;
  QObject::connect(&pull, &MobileLandscapePullReveal::reveal, [&] { ++reveals; });
  pull.pressed(0);
  EXPECT_FALSE(pull.moved(30));
  pull.released();
  pull.pressed(0);
  EXPECT_FALSE(pull.moved(30)) << "the first press's 30 are gone";
  // The move from 30 to 44 adds the missing 14, and moved() returns true for the move that
  // reveals.
  EXPECT_TRUE(pull.moved(44));
  pull.released();
  EXPECT_FALSE(pull.moved(100)) << "no pointer";
  pull.pressed(5);
  // Measured from the press: 49 less 5 is exactly 44.
  EXPECT_TRUE(pull.moved(49));
  EXPECT_EQ(reveals, 2);
}

}  // namespace
}  // namespace tarvio::ui
