/*
 * Checks the arithmetic behind grid and list navigation through plain function calls, with numbers
 * in and an index, an offset or a result value out. No items, windows or key events take part, so
 * limits such as an empty list, zero columns or the exact edge of a row can be given directly. The
 * larger groups are tables whose rows are independent of each other.
 */
#include "ui/focus/tv_grid_focus.h"

#include <gtest/gtest.h>

#include "ui/focus/fast_scroll_steps.h"
#include "ui/focus/tv_focus_boundary.h"
#include "ui/focus/tv_layout_rules.h"
#include "ui/focus/tv_vod_grid_layout.h"
#include "ui/focus/tv_vod_list_nav_result.h"

namespace tarvio::ui {
namespace {

// These two stand for results that are not an index, so the table can hold them in the same column
// as real targets.
constexpr int kNo = TvGridFocus::kNoMove;
constexpr int kRail = TvGridFocus::kToRail;

TEST(TvGridFocus, GridArrow) {
  struct Case {
    int columns, index, count;
    TvKey key;
    int expected;
  };
  // With 5 columns, index 4 ends row 0, so Right stops there, and index 5 starts row 1, so Left
  // leads to the rail. Down adds the column count: 6 + 5 = 11 is below 12 and valid, 7 + 5 = 12 is
  // not. With one column an item is at the left edge of its row, so Left goes to the rail. Zero
  // columns give no move for any arrow, even Left.
  const Case cases[] = {
      {5, 4, 12, TvKey::arrowRight, kNo},  // no wrap to the next row
      {5, 3, 12, TvKey::arrowRight, 4},    {5, 11, 12, TvKey::arrowRight, kNo},  // last item
      {5, 5, 12, TvKey::arrowLeft, kRail}, {5, 6, 12, TvKey::arrowLeft, 5},
      {5, 9, 12, TvKey::arrowDown, kNo},  // the short last row holds 10 and 11 only
      {5, 7, 12, TvKey::arrowDown, kNo},  // 12 is not less than 12
      {5, 6, 12, TvKey::arrowDown, 11},    {5, 3, 12, TvKey::arrowUp, kNo},
      {5, 8, 12, TvKey::arrowUp, 3},       {5, 8, 12, TvKey::select, kNo},
      {0, 3, 12, TvKey::arrowRight, kNo},  {0, 3, 12, TvKey::arrowLeft, kNo},
      {0, 3, 12, TvKey::arrowUp, kNo},     {0, 3, 12, TvKey::arrowDown, kNo},
      {5, 0, 0, TvKey::arrowDown, kNo},    {1, 0, 3, TvKey::arrowLeft, kRail},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TvGridFocus::gridArrow(c.columns, c.index, c.count, c.key), c.expected)
        << c.columns << " columns, index " << c.index << ", " << tvKeyName(c.key).toStdString();
  }
}

TEST(TvGridFocus, ScrollIndexIntoView) {
  // Rows of 100 with 8 top padding and 10 gap: row r spans 8 + 110 r ... + 100.
  const GridScrollPosition view{220, 300, 1000};
  struct Case {
    const char* what;
    int columns;
    std::optional<GridScrollPosition> position;
    int index;
    std::optional<double> expected;
  };
  // A position holds the offset, the viewport height and the largest offset. At 246 the view ends
  // at 546 and row 4 ends at 548, so it overhangs by 2 and the offset becomes 548 - 300 = 248. At
  // 247 the overhang is 1, which is tolerated. A row above the view is brought to its top, 8 for
  // row 0. In the last case the wanted 358 is cut to the limit of 100.
  const Case cases[] = {
      {"detached", 5, std::nullopt, 40, std::nullopt},
      {"no columns", 0, view, 40, std::nullopt},
      {"row 2 shows", 5, view, 10, std::nullopt},  // 228 .. 328
      {"row 4 overhangs by 1", 5, GridScrollPosition{247, 300, 1000}, 20,
       std::nullopt},  // 448..548
      {"row 4 overhangs by 2", 5, GridScrollPosition{246, 300, 1000}, 20, 248},
      {"above", 5, view, 0, 8},
      {"below", 5, view, 25, 658 - 300},  // row 5: 558 .. 658
      {"clamped", 5, GridScrollPosition{0, 300, 100}, 25, 100},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TvGridFocus::scrollIndexIntoView(c.columns, c.position, c.index, 100), c.expected)
        << c.what;
  }
  // The wanted 358 is first cut to 100, which leaves a jump of 0.3 from 99.7.
  EXPECT_EQ(TvGridFocus::scrollIndexIntoView(5, GridScrollPosition{99.7, 300, 100}, 25, 100),
            std::nullopt)
      << "a jump of half a pixel or less is left out";
}

TEST(TvGridFocus, HoldStepsListMovesAndLayoutNumbers) {
  using std::chrono::milliseconds;
  // The step changes exactly at 800 and 2000 milliseconds, so both sides of each limit are
  // checked.
  EXPECT_EQ(FastScrollSteps::stepForHold(milliseconds(0)), 1);
  EXPECT_EQ(FastScrollSteps::stepForHold(milliseconds(799)), 1);
  EXPECT_EQ(FastScrollSteps::stepForHold(milliseconds(800)), 3);
  EXPECT_EQ(FastScrollSteps::stepForHold(milliseconds(1999)), 3);
  EXPECT_EQ(FastScrollSteps::stepForHold(milliseconds(2000)), 5);

  // The count comes first, then the index. At an end, in an empty list or for a sideways arrow the
  // same index comes back, unlike the grid, which has a separate value for no move.
  EXPECT_EQ(TvFocusBoundary::verticalMove(0, 3, TvKey::arrowDown), 3);
  EXPECT_EQ(TvFocusBoundary::verticalMove(4, 3, TvKey::arrowDown), 3);
  EXPECT_EQ(TvFocusBoundary::verticalMove(4, 2, TvKey::arrowDown), 3);
  EXPECT_EQ(TvFocusBoundary::verticalMove(4, 0, TvKey::arrowUp), 0);
  EXPECT_EQ(TvFocusBoundary::verticalMove(4, 2, TvKey::arrowUp), 1);
  EXPECT_EQ(TvFocusBoundary::verticalMove(4, 2, TvKey::arrowLeft), 2);

  using R = TvVodListNavResult;
  // Here the index comes before the count. Five items end at index 4, so Down stays there, and
  // Left leaves the list for the categories.
  EXPECT_EQ(tvVodListNavigate(0, 5, TvKey::arrowUp), R::stay());
  EXPECT_EQ(tvVodListNavigate(3, 5, TvKey::arrowUp), R::move(2));
  EXPECT_EQ(tvVodListNavigate(4, 5, TvKey::arrowDown), R::stay());
  EXPECT_EQ(tvVodListNavigate(3, 5, TvKey::arrowDown), R::move(4));
  EXPECT_EQ(tvVodListNavigate(3, 5, TvKey::arrowLeft), R::toCategories());
  EXPECT_EQ(tvVodListNavigate(3, 5, TvKey::arrowRight), R::stay());

  EXPECT_EQ(TvVodGridLayout::gridPaddingFor(true), 14);
  EXPECT_EQ(TvVodGridLayout::gridPaddingFor(false), 12);
  // The height comes before the width, and the cell height is worked out for two rows. Padding and
  // gap are both 14 here: (1000 - 28 - 4 * 14) / 5 = 183.2 wide and (600 - 28 - 14) / 2 = 279
  // high. The other layout has padding 12 and gap 6.
  EXPECT_NEAR(TvVodGridLayout::childAspectRatioForViewport(5, true, 600, 1000), 183.2 / 279, 1e-9);
  EXPECT_NEAR(TvVodGridLayout::childAspectRatioForViewport(3, false, 400, 600),
              (600 - 24 - 12) / 3.0 / ((400 - 24 - 6) / 2.0), 1e-9);
  // 0.58 is the fallback when no usable cell size comes out: no height, no columns, or 50 columns
  // in a width of 100, where the gaps alone take more than the whole width.
  EXPECT_EQ(TvVodGridLayout::childAspectRatioForViewport(5, true, 0, 1000), 0.58);
  EXPECT_EQ(TvVodGridLayout::childAspectRatioForViewport(0, true, 600, 1000), 0.58);
  EXPECT_EQ(TvVodGridLayout::childAspectRatioForViewport(50, true, 600, 100), 0.58);
}

TEST(TvLayoutRules, ImmersiveBrowsePaths) {
  // Paths below a section and paths with a query match too. The comparison is case sensitive, so
  // /Live does not match.
  const std::pair<const char*, bool> cases[] = {
      {"/live", true},  {"/live/player?x=1", true}, {"/movies", true}, {"/series/12", true},
      {"/sport", true}, {"/sports", true},          {"/home", false},  {"/settings", false},
      {"", false},      {"/Live", false},           {"/radio", false},
  };
  for (const auto& [location, expected] : cases) {
    EXPECT_EQ(isImmersiveBrowsePath(QString::fromLatin1(location)), expected) << location;
  }
  EXPECT_FALSE(isMobileTouchTarget(true, true));
}

}  // namespace
}  // namespace tarvio::ui
