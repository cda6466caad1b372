/*
 * Checks which layer of the player's overlay is on top and how much channel information lies
 * beneath it, with a manual clock standing in for the auto-hide wait. Level 0 is no information, 1
 * the title and 2 the details; panels hide that information, while the stop question sits over it
 * and leaves the level as it was.
 */
#include "live/live_player_overlay.h"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "manual_timers.h"

namespace tarvio::live {
namespace {

using namespace std::chrono_literals;
using Layer = LivePlayerOverlay::Layer;

class LivePlayerOverlayTest : public ::testing::Test {
 protected:
  test::ManualTimers clock;
  int changes = 0;
  LivePlayerOverlay overlay{clock.timers(), [this] { ++changes; }};
};

TEST_F(LivePlayerOverlayTest, StartsAtTheTitleAndOkCyclesTheLevels) {
  EXPECT_EQ(overlay.top(), Layer::Info);
  EXPECT_EQ(overlay.level(), 1);
  std::vector<int> levels;
  for (int i = 0; i < 3; ++i) {
    overlay.advance();
    levels.push_back(overlay.level());
  }
  // From level 1 the steps go to 2, then wrap through 0 back to 1, with one change call for each.
  EXPECT_EQ(levels, (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(changes, 3);
}

TEST_F(LivePlayerOverlayTest, AutoHideHidesEitherLevelAndAnyNewStepRestartsIt) {
  overlay.scheduleAutoHide(5s);
  clock.advance(4s);
  overlay.advance();  // level 2: the step cancels the wait
  // Nine seconds after the first schedule, well past its 5 s, so a wait that survived the step
  // would have hidden level 2.
  clock.advance(5s);
  EXPECT_EQ(overlay.level(), 2) << "nothing was scheduled again";
  overlay.scheduleAutoHide(5s);
  clock.advance(5s);
  EXPECT_EQ(overlay.top(), Layer::None);
  overlay.reveal();
  overlay.scheduleAutoHide(std::nullopt);
  clock.advance(60s);
  EXPECT_EQ(overlay.level(), 1) << "never: it stays";
}

TEST_F(LivePlayerOverlayTest, APanelHidesTheInformationAndClosingBringsTheTitleBack) {
  // Both panels share one overlay, so the second pass starts from the title the first one left.
  for (Layer panel : {Layer::QuickList, Layer::ArchivePanel}) {
    overlay.showDetails();
    overlay.scheduleAutoHide(5s);
    overlay.open(panel);
    EXPECT_EQ(overlay.top(), panel);
    EXPECT_FALSE(overlay.infoVisible());
    EXPECT_TRUE(overlay.panelOnTop());
    EXPECT_EQ(clock.running(), 0u) << "opening cancels the auto-hide";
    overlay.advance();
    EXPECT_EQ(overlay.top(), panel) << "OK on the picture leaves the panel";
    overlay.close();
    // Details were showing before the panel opened, yet closing returns to the title, not to them.
    EXPECT_EQ(overlay.top(), Layer::Info);
    EXPECT_FALSE(overlay.panelOnTop());
  }
}

TEST_F(LivePlayerOverlayTest, TheQuestionKeepsWhatIsUnderIt) {
  overlay.showDetails();
  overlay.ask();
  EXPECT_EQ(overlay.top(), Layer::StopConfirm);
  EXPECT_EQ(overlay.level(), 2);
  EXPECT_TRUE(overlay.panelOnTop());
  overlay.dismissQuestion();
  EXPECT_EQ(overlay.top(), Layer::Details);

  // From level 0 the question has nothing under it, so the level 1 that follows comes from reveal
  // alone.
  overlay.hideInfo();
  overlay.ask();
  overlay.reveal();
  EXPECT_EQ(overlay.top(), Layer::StopConfirm) << "the title comes under the question";
  EXPECT_EQ(overlay.level(), 1);
  overlay.scheduleAutoHide(5s);
  clock.advance(5s);
  EXPECT_EQ(overlay.top(), Layer::StopConfirm);
  EXPECT_EQ(overlay.level(), 0) << "the auto-hide reaches under the question";
  overlay.dismissQuestion();
  EXPECT_EQ(overlay.top(), Layer::None);
}

TEST_F(LivePlayerOverlayTest, AnAutoHideDueUnderAPanelLeavesItAlone) {
  // A wait that falls due while a panel is on top keeps the panel and the hidden title.
  overlay.open(Layer::QuickList);
  overlay.scheduleAutoHide(5s);
  clock.advance(6s);
  EXPECT_EQ(overlay.top(), Layer::QuickList);
}

TEST_F(LivePlayerOverlayTest, NoAutoHideRunsAfterTheOverlayIsGone) {
  auto owned = std::make_unique<LivePlayerOverlay>(clock.timers(), [] {});
  owned->scheduleAutoHide(5s);
  owned.reset();
  // Runs past the 5 s wait, so one that outlived the overlay would fire here into a destroyed
  // object.
  clock.advance(10s);
  EXPECT_EQ(clock.running(), 0u);
}

}  // namespace
}  // namespace tarvio::live
