/*
 * Tests the channel list's key handling, position and scroll requests without a window or real
 * time. The fixture records each callback in a vector, queues the steps meant for after a frame
 * until drawFrame() runs them, and lets time pass only by advancing a fake clock. So a test can
 * hold a key for three seconds, or look at the state before and after a frame, in a fixed order.
 */
#include "live/stream_panel_view_model.h"

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/playback/controllers/fake_timeline.h"

namespace tarvio::live {
namespace {

using namespace std::chrono_literals;

class StreamPanelViewModelTest : public ::testing::Test {
 protected:
  // The callbacks come in the order activate, focus, leave, move. The panel is the last member, so
  // the clock and the vectors exist before it and outlast it.
  StreamPanelViewModelTest()
      : panel(
            {[this](int p) { activated.push_back(p); }, [this](int p) { focused.push_back(p); },
             [this](int p, int n) {
               left.push_back({p, n});
               return true;
             },
             [this](int p) { moved.push_back(p); }},
            [this](std::function<void()> step) { frames.push_back(std::move(step)); }, clock) {}

  void drawFrame() {
    // The queue is taken over before the steps run, so a step that asks for another frame lands in
    // the next one and does not disturb this loop.
    auto due = std::move(frames);
    frames.clear();
    for (auto& step : due) step();
  }

  playback::testing::FakeTimeline clock;
  std::vector<int> activated;
  std::vector<int> focused;
  std::vector<int> moved;
  std::vector<std::pair<int, int>> left;
  std::vector<std::function<void()>> frames;
  StreamPanelViewModel panel;
};

TEST_F(StreamPanelViewModelTest, TheEndsConsumeTheKeyAndMoveNothing) {
  panel.setInputs("1", 0, 3, true);
  EXPECT_EQ(panel.counterText(), "1 / 3");
  EXPECT_TRUE(panel.key(Qt::Key_Up, true, false));
  EXPECT_TRUE(focused.empty());
  panel.key(Qt::Key_Down, true, false);
  panel.key(Qt::Key_Down, true, false);
  EXPECT_EQ(panel.currentIndex(), 2);
  EXPECT_EQ(panel.counterText(), "3 / 3");
  // Only real moves are told, with the new position: 0 to 1 and 1 to 2.
  EXPECT_EQ(moved, (std::vector<int>{1, 2})) << "each move told, the stop at the top not";
  focused.clear();
  EXPECT_TRUE(panel.key(Qt::Key_Down, true, false));
  EXPECT_EQ(panel.currentIndex(), 2);
  EXPECT_TRUE(focused.empty());
  EXPECT_EQ(moved.size(), 2u);
}

TEST_F(StreamPanelViewModelTest, HoldingDownStepsByTheHoldAndJumpsWithFastScroll) {
  struct Case {
    const char* name;
    bool fastScroll;
    int rowsAfter3s;
    bool animated;
  };
  // The press moves 1; 29 repeats, 100 ms apart: 7 of 1, 12 of 3, 10 of 5 with fast scroll.
  const Case cases[] = {{"fast scroll on", true, 1 + 7 + 36 + 50, false},
                        {"fast scroll off", false, 1 + 29, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StreamPanelViewModel fresh(
        {nullptr, nullptr, nullptr, nullptr},
        [this](std::function<void()> step) { frames.push_back(std::move(step)); }, clock);
    fresh.setInputs("1", 0, 500, c.fastScroll);
    // Runs what setInputs queued, so that the spy made next records only the requests caused by
    // the keys.
    drawFrame();
    QSignalSpy scroll(&fresh, &StreamPanelViewModel::scrollRequested);
    fresh.key(Qt::Key_Down, true, false);
    // From 100 to 2900 ms, 29 repeats. With fast scroll they step by 1 up to 700 ms, by 3 up to
    // 1900 and by 5 after that, which with the press makes 94 rows; without it each steps by 1,
    // which makes 30.
    for (int t = 100; t < 3000; t += 100) {
      clock.advance(100ms);
      fresh.key(Qt::Key_Down, true, true);
    }
    drawFrame();
    EXPECT_EQ(fresh.currentIndex(), c.rowsAfter3s);
    ASSERT_FALSE(scroll.isEmpty());
    for (const auto& call : scroll) EXPECT_EQ(call[1].toBool(), c.animated);
  }
}

TEST_F(StreamPanelViewModelTest, KeyUpsAreLeftAndAHoldCountsFromTheLatestPress) {
  panel.setInputs("1", 0, 200, true);
  EXPECT_FALSE(panel.key(Qt::Key_Down, false, false));
  panel.key(Qt::Key_Down, true, false);
  clock.advance(3s);
  panel.key(Qt::Key_Down, true, false);  // pressed again: the hold starts over
  clock.advance(100ms);
  panel.key(Qt::Key_Down, true, true);
  // Three steps of one row. Had the hold counted from the first press, the repeat at 3.1 s would
  // have moved five rows and ended at 7.
  EXPECT_EQ(panel.currentIndex(), 3);
  EXPECT_FALSE(panel.key(Qt::Key_Right, true, false));  // Right is the surroundings'
}

TEST_F(StreamPanelViewModelTest, OkActivatesAndLeftGoesToTheScreen) {
  panel.setInputs("1", 4, 10, true);
  for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Select, Qt::Key_Space}) {
    EXPECT_TRUE(panel.key(key, true, false));
  }
  EXPECT_EQ(activated, (std::vector<int>{4, 4, 4, 4}));
  EXPECT_FALSE(panel.key(Qt::Key_Return, true, true));  // a repeat of OK does nothing
  EXPECT_TRUE(panel.key(Qt::Key_Left, true, false));
  ASSERT_EQ(left.size(), 1u);
  // The screen is told both the position, 4, and the number of rows, 10.
  EXPECT_EQ(left[0], std::make_pair(4, 10));
}

TEST_F(StreamPanelViewModelTest, AnotherCategoryResetsThePositionAndJumps) {
  panel.setInputs("1", 2, 10, false);
  drawFrame();
  panel.key(Qt::Key_Down, true, false);
  EXPECT_EQ(panel.currentIndex(), 3);
  QSignalSpy scroll(&panel, &StreamPanelViewModel::scrollRequested);
  // Only the category differs, yet the position goes from 3 back to the given 2, and the scroll
  // jumps without animation.
  panel.setInputs("2", 2, 10, false);
  EXPECT_EQ(panel.currentIndex(), 2);
  ASSERT_EQ(scroll.count(), 1);
  EXPECT_FALSE(scroll[0][1].toBool());
  // Unchanged inputs: nothing.
  panel.setInputs("2", 2, 10, false);
  EXPECT_EQ(scroll.count(), 1);
}

TEST_F(StreamPanelViewModelTest, FocusIndexClampsReportsJumpsAndFocusesAfterTheFrame) {
  panel.setInputs("1", 0, 10, false);
  drawFrame();
  QSignalSpy scroll(&panel, &StreamPanelViewModel::scrollRequested);
  // Far past the end on purpose: with 10 rows, 40 is brought down to 9.
  panel.focusIndex(40);
  EXPECT_EQ(panel.currentIndex(), 9);
  EXPECT_EQ(focused, std::vector<int>{9});
  EXPECT_TRUE(moved.empty()) << "a focus put there is no move";
  ASSERT_EQ(scroll.count(), 1);
  EXPECT_FALSE(scroll[0][1].toBool());
  // The scroll is asked for at once, but the focus waits for the frame that drawFrame() stands
  // for.
  EXPECT_FALSE(panel.listFocusNode()->focusPending());
  drawFrame();
  EXPECT_TRUE(panel.listFocusNode()->focusPending());
  EXPECT_EQ(panel.listFocusNode()->property("label").toString(), "liveChList");
  // An empty list: nothing.
  StreamPanelViewModel empty(
      {}, [](std::function<void()>) {}, clock);
  // The frame callback drops its steps, and without rows focusIndex() must leave the panel usable:
  // no counter, and Down is not taken.
  empty.setInputs("1", 0, 0, false);
  empty.focusIndex(3);
  EXPECT_EQ(empty.counterText(), "");
  EXPECT_FALSE(empty.key(Qt::Key_Down, true, false));
}

TEST_F(StreamPanelViewModelTest, TheScrollRuleCountsRowsOf78) {
  struct Case {
    int position, rows;
    double offset, viewport, maxExtent, target;
  };
  // Row 5 spans 390 to 468, so a viewport of 400 has to start at 68 to show its bottom. Row 99
  // would need 7400 but the extent ends at 7000. With an offset of 390.3 row 5 is only 0.3 away,
  // and -1 means no scroll.
  const Case cases[] = {
      {0, 100, 0, 400, 7400, -1},            // in view
      {5, 100, 0, 400, 7400, 6 * 78 - 400},  // below: its bottom meets the viewport's
      {2, 100, 780, 400, 7400, 156},         // above: its top meets the viewport's
      {99, 100, 0, 400, 7000, 7000},         // clamped to the extent
      {5, 100, 390.3, 400, 7400, -1},        // less than half a pixel away
      {3, 0, 0, 400, 0, -1},                 // no rows
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_DOUBLE_EQ(
        StreamPanelViewModel::scrollTarget(c.position, c.rows, c.offset, c.viewport, c.maxExtent),
        c.target);
  }
}

}  // namespace
}  // namespace tarvio::live
