#include "live/tv_category_list_view_model.h"

#include <vector>

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/playback/controllers/fake_timeline.h"

namespace tarvio::live {
namespace {

using namespace std::chrono_literals;

class TvCategoryListViewModelTest : public ::testing::Test {
 protected:
  void make(int rows, bool acceleration = true) {
    rail.setClockForTesting(&clock);
    rail.setFirstFocusNode(&first);
    rail.setProperty("holdAcceleration", acceleration);
    rail.setProperty("hasMoveUpFromFirst", true);
    rail.setItemCount(rows);
  }
  bool press(int row, int key) { return rail.key(row, key, true, false); }
  bool repeat(int row, int key) { return rail.key(row, key, true, true); }

  playback::testing::FakeTimeline clock;
  ui::TvFocusNode first{QStringLiteral("liveCategory0"), nullptr};
  TvCategoryListViewModel rail;
};

TEST_F(TvCategoryListViewModelTest, ARailOfOneRow) {
  make(1);
  EXPECT_EQ(rail.ownNodeCount(), 0);
  QSignalSpy up(&rail, &TvCategoryListViewModel::moveUpFromFirst);
  QSignalSpy scroll(&rail, &TvCategoryListViewModel::scrollRequested);
  EXPECT_TRUE(press(0, Qt::Key_Up));
  EXPECT_EQ(up.count(), 1);
  EXPECT_TRUE(press(0, Qt::Key_Down));  // handled, goes nowhere
  EXPECT_EQ(rail.currentIndex(), 0);
  EXPECT_EQ(scroll.count(), 0);
}

TEST_F(TvCategoryListViewModelTest, HeldDownSpeedsUpWithTheHold) {
  struct Case {
    const char* name;
    bool acceleration;
    std::vector<int> rows;  // the row after the press and after each repeat, 100 ms apart
  };
  // Repeats at 100..3000 ms: 1 row each under 800 ms, 3 under 2 s, 5 from 2 s on.
  std::vector<int> fast{1};
  std::vector<int> plain{1};
  for (int t = 100, row = 1, flat = 1; t <= 3000; t += 100) {
    row = std::min(row + (t < 800 ? 1 : t < 2000 ? 3 : 5), 99);
    fast.push_back(row);
    plain.push_back(++flat);
  }
  const Case cases[] = {{"fast scroll on", true, fast}, {"fast scroll off", false, plain}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TvCategoryListViewModel fresh;
    fresh.setClockForTesting(&clock);
    fresh.setFirstFocusNode(&first);
    fresh.setProperty("holdAcceleration", c.acceleration);
    fresh.setItemCount(100);
    EXPECT_TRUE(fresh.key(0, Qt::Key_Down, true, false));
    std::vector<int> seen{fresh.currentIndex()};
    for (int t = 100; t <= 3000; t += 100) {
      clock.advance(100ms);
      EXPECT_TRUE(fresh.key(fresh.currentIndex(), Qt::Key_Down, true, true));
      seen.push_back(fresh.currentIndex());
    }
    EXPECT_EQ(seen, c.rows);
    // The row's node was asked for focus.
    EXPECT_TRUE(fresh.nodeFor(fresh.currentIndex())->focusPending());
  }
}

TEST_F(TvCategoryListViewModelTest, AStepPastTheFirstRowLandsOnIt) {
  make(10);
  rail.focusIndex(3);
  QSignalSpy up(&rail, &TvCategoryListViewModel::moveUpFromFirst);
  press(3, Qt::Key_Up);
  clock.advance(2500ms);  // held long enough for steps of 5
  EXPECT_TRUE(repeat(2, Qt::Key_Up));
  EXPECT_EQ(rail.currentIndex(), 0);
  EXPECT_EQ(up.count(), 0);
}

TEST_F(TvCategoryListViewModelTest, KeysTheRailConsumesAndLeaves) {
  make(5);
  QSignalSpy rail_(&rail, &TvCategoryListViewModel::mainNavigationRequested);
  QSignalSpy right(&rail, &TvCategoryListViewModel::moveRight);
  EXPECT_TRUE(press(2, Qt::Key_Left));  // also outside a shell
  EXPECT_EQ(rail_.count(), 1);
  EXPECT_TRUE(press(2, Qt::Key_Right));
  ASSERT_EQ(right.count(), 1);
  EXPECT_EQ(right[0][0].toInt(), 2);
  EXPECT_FALSE(press(2, Qt::Key_Return));  // OK goes on to the row's activation
  EXPECT_FALSE(press(2, Qt::Key_PageDown));
  EXPECT_FALSE(rail.key(2, Qt::Key_Down, false, false));  // a key-up
}

TEST_F(TvCategoryListViewModelTest, FocusAndRevealAndTheJumpRule) {
  make(30);
  rail.setProperty("rowExtent", 60.0);
  QSignalSpy scroll(&rail, &TvCategoryListViewModel::scrollRequested);
  // Reveal moves the current row but no focus.
  rail.revealIndex(20);
  EXPECT_EQ(rail.currentIndex(), 20);
  EXPECT_FALSE(rail.nodeFor(20)->focusPending());
  ASSERT_EQ(scroll.count(), 1);
  // A row below a 300-high viewport at offset 0: its bottom meets the viewport's bottom.
  EXPECT_DOUBLE_EQ(rail.scrollTarget(20, 0, 300, 1500), 21 * 60 - 300);
  // A row above the viewport: its top meets the viewport's top.
  rail.focusIndex(2);
  EXPECT_TRUE(rail.nodeFor(2)->focusPending());
  EXPECT_DOUBLE_EQ(rail.scrollTarget(2, 900, 300, 1500), 120);
  EXPECT_LT(rail.scrollTarget(16, 900, 300, 1500), 0);          // in view: no jump
  EXPECT_DOUBLE_EQ(rail.scrollTarget(29, 0, 300, 1500), 1500);  // clamped to the extent
  // Out of range: ignored.
  rail.focusIndex(30);
  rail.revealIndex(-1);
  EXPECT_EQ(rail.currentIndex(), 2);
  // Row 0 is the screen's node.
  EXPECT_EQ(rail.nodeFor(0), &first);
  EXPECT_TRUE(rail.anyRowFocused() == false);
}

TEST_F(TvCategoryListViewModelTest, FewerRowsDisposeTheSurplusNodesFromTheEnd) {
  make(6);
  EXPECT_EQ(rail.ownNodeCount(), 5);
  QPointer<ui::TvFocusNode> kept = rail.nodeFor(2);
  QPointer<ui::TvFocusNode> dropped = rail.nodeFor(4);
  rail.setItemCount(3);
  EXPECT_EQ(rail.ownNodeCount(), 2);
  EXPECT_EQ(rail.nodeFor(2), kept.data());
  EXPECT_TRUE(dropped.isNull());
  EXPECT_EQ(rail.nodeFor(3), nullptr);
  rail.setItemCount(0);
  EXPECT_EQ(rail.ownNodeCount(), 0);
}

}  // namespace
}  // namespace tarvio::live
