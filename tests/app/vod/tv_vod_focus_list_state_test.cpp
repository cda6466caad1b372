#include "vod/tv_vod_focus_list_state.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace tarvio::vod {
namespace {

// The TV layout's list (rows 88, gaps 10, padding 14) in a viewport of 500.
class TvVodFocusListStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state.setBoxWidth(800);
    state.setViewportHeight(500);
    state.setContentExtent(14 + 50 * 98 - 10 + 14);
    state.setItemCount(50);
    state.setAttachedForTesting(true);
    QObject::connect(&state, &TvVodFocusViewState::jumpRequested,
                     [this](double offset) { jumps.push_back(offset); });
  }
  TvVodFocusListState state;
  std::vector<double> jumps;
};

TEST_F(TvVodFocusListStateTest, ScrollsOnlyAsFarAsTheRowNeeds) {
  struct Case {
    int index;
    std::optional<double> jump;
  };
  const std::vector<Case> cases{
      {4, std::nullopt},  // top 406, bottom 494: shows
      {5, 106.0},         // top 504, bottom 592: rests 14 above the bottom edge
      {9, 498.0},         // bottom 984 - 500 + 14
      {3, 294.0},         // above the view: rests 14 below the top edge (top 308 - 14)
      {0, 0.0},           // row 0 always goes back to 0
  };
  for (const auto& c : cases) {
    jumps.clear();
    state.setFocusedIndex(c.index);
    if (c.jump) {
      ASSERT_EQ(jumps.size(), 1u) << c.index;
      EXPECT_DOUBLE_EQ(jumps.front(), *c.jump) << c.index;
    } else {
      EXPECT_TRUE(jumps.empty()) << c.index;
    }
  }
}

TEST_F(TvVodFocusListStateTest, TheRingSpansTheRowLessTheOffset) {
  state.setFocusedIndex(5);
  ASSERT_TRUE(state.hasRing());
  EXPECT_EQ(state.ringRect(), QRectF(14, 14 + 5 * 98 - 106, 800 - 28, 88));
  // More titles from paging re-run the rule, which stays.
  jumps.clear();
  state.setItemCount(250);
  EXPECT_TRUE(jumps.empty());
  state.setFocusedIndex(250);
  EXPECT_FALSE(state.hasRing());
}

TEST(TvVodFocusListStateLayout, ThePhoneLayoutIsSmaller) {
  TvVodFocusListState state;
  state.setTvLayout(false);
  EXPECT_EQ(state.rowHeight(), 76);
  EXPECT_EQ(state.spacing(), 8);
  EXPECT_EQ(state.padding(), 12);
}

}  // namespace
}  // namespace tarvio::vod
