#include "vod/tv_vod_focus_grid_state.h"

#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "ui/focus/tv_focus_node.h"

namespace tarvio::vod {
namespace {

// A TV-layout grid of 6 columns, 1000 wide, laid out and attached, with frames drawn by hand.
class TvVodFocusGridStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state.setFocusNode(&node);
    state.setAfterFrameForTesting(
        [this](std::function<void()> step) { frames.push_back(std::move(step)); });
    state.setColumns(6);
    state.setChildAspectRatio(0.66);
    state.setBoxWidth(1000);
    state.setViewportHeight(600);
    state.setContentExtent(20000);
    state.setItemCount(60);
    state.setAttachedForTesting(true);
    connect();
  }
  void connect() {
    QObject::connect(&state, &TvVodFocusViewState::jumpRequested,
                     [this](double offset) { jumps.push_back(offset); });
  }
  double cellW() const { return (1000.0 - 2 * 14 - 5 * 14) / 6; }
  double stride() const { return cellW() / 0.66 + 14; }
  void drawFrames() {
    auto due = std::move(frames);
    frames.clear();
    for (auto& step : due) step();
  }

  ui::TvFocusNode node{QStringLiteral("grid"), nullptr};
  TvVodFocusGridState state;
  std::vector<std::function<void()>> frames;
  std::vector<double> jumps;
};

TEST_F(TvVodFocusGridStateTest, ScrollsByPairsOfRows) {
  struct Case {
    int index;
    std::optional<double> jump;  // none: stays
  };
  const double s = stride();
  // 13 is row 2: the pair of rows 2 and 3 sits one padding below the top; 19 (row 3) shares
  // it; 24 (row 4) is the next pair; back to the first pair the grid is at its top.
  const std::vector<Case> cases{
      {13, 2 * s}, {19, std::nullopt}, {24, 4 * s}, {1, 0}, {7, std::nullopt},
  };
  for (const auto& c : cases) {
    jumps.clear();
    state.setFocusedIndex(c.index);
    if (c.jump) {
      ASSERT_EQ(jumps.size(), 1u) << c.index;
      EXPECT_NEAR(jumps.front(), *c.jump, 1e-6) << c.index;
      EXPECT_NEAR(state.offset(), *c.jump, 1e-6);
    } else {
      EXPECT_TRUE(jumps.empty()) << c.index;
    }
  }
}

TEST_F(TvVodFocusGridStateTest, TheRingSitsOnTheFocusedCellLessTheOffset) {
  state.setFocusedIndex(13);  // row 2, column 1
  ASSERT_TRUE(state.hasRing());
  const QRectF ring = state.ringRect();
  EXPECT_NEAR(ring.x(), 14 + cellW() + 14, 1e-6);
  EXPECT_NEAR(ring.y(), 14 + 2 * stride() - state.offset(), 1e-6);
  EXPECT_NEAR(ring.width(), cellW(), 1e-6);
  EXPECT_NEAR(ring.height(), cellW() / 0.66, 1e-6);
  // The viewer scrolls 40 further: the ring goes up by exactly that.
  state.scrolled(state.offset() + 40);
  EXPECT_NEAR(state.ringRect().y(), ring.y() - 40, 1e-6);
  // Outside the list: no ring; a negative index never scrolls.
  state.setFocusedIndex(60);
  EXPECT_FALSE(state.hasRing());
  jumps.clear();
  state.setFocusedIndex(-1);
  EXPECT_FALSE(state.hasRing());
  EXPECT_TRUE(jumps.empty());
}

TEST_F(TvVodFocusGridStateTest, ATargetWithinHalfAPixelStaysAndTargetsAreClamped) {
  const double target = 2 * stride();
  state.scrolled(target - 0.4);
  jumps.clear();
  state.setFocusedIndex(12);
  EXPECT_TRUE(jumps.empty());
  // A short grid: the jump ends at the largest offset.
  state.setContentExtent(900);
  state.setFocusedIndex(30);
  ASSERT_FALSE(jumps.empty());
  EXPECT_DOUBLE_EQ(jumps.back(), 300);
}

TEST_F(TvVodFocusGridStateTest, OtherColumnsReScrollAtOnce) {
  state.setFocusedIndex(13);
  jumps.clear();
  state.setColumns(4);  // 13 is row 3 now: the pair of rows 2 and 3, at other cell sizes
  ASSERT_EQ(jumps.size(), 1u);
  const double cell = (1000.0 - 28 - 3 * 14) / 4;
  EXPECT_NEAR(jumps.front(), 2 * (cell / 0.66 + 14), 1e-6);
  EXPECT_NEAR(state.ringRect().x(), 14 + cell + 14, 1e-6);
}

TEST_F(TvVodFocusGridStateTest, OnlyTheViewersScrollsPullFocus) {
  // The state's own jumps (paging, a restore, a search keystroke's re-scroll) leave focus where
  // it is, so typing in the search field keeps its focus.
  state.jumpTo(400);
  state.setFocusedIndex(40);
  state.scrolled(410);
  EXPECT_FALSE(node.focusPending());
  state.viewerScrolled();
  EXPECT_TRUE(node.focusPending());
}

TEST_F(TvVodFocusGridStateTest, RevealAsksFocusAndScrollsAgainAfterTheNextFrame) {
  state.setFocusedIndex(13);
  state.scrolled(0);  // the view moved back meanwhile
  jumps.clear();
  state.revealFocusedCell();
  EXPECT_TRUE(node.focusPending());
  ASSERT_EQ(jumps.size(), 1u);
  state.scrolled(0);
  drawFrames();
  EXPECT_EQ(jumps.size(), 2u);
}

TEST(TvVodFocusGridStateMetrics, NoMetricsWithoutAWidthOrColumns) {
  TvVodFocusGridState state;
  state.setTvLayout(false);
  state.setColumns(4);
  ASSERT_TRUE(state.cellMetrics(500));
  EXPECT_DOUBLE_EQ(state.cellMetrics(500)->width, (500.0 - 24 - 18) / 4);
  EXPECT_FALSE(state.cellMetrics(0));
  EXPECT_FALSE(state.cellMetrics(30));
  state.setColumns(0);
  EXPECT_FALSE(state.cellMetrics(500));
  // Not attached: no ring and no jump.
  state.setColumns(4);
  state.setBoxWidth(500);
  state.setItemCount(10);
  EXPECT_FALSE(state.hasRing());
  EXPECT_FALSE(state.scrollTarget());
}

}  // namespace
}  // namespace tarvio::vod
