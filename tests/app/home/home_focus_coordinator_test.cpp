/*
 * Checks how HomeFocusCoordinator moves keyboard focus between the lanes of the home page and
 * scrolls a focused lane into view, using real Qt Quick items in a window. One group of tests
 * builds a Lanes fixture, registers plain items and reads the name of the focused item to see
 * where a move landed. The other builds a Column fixture, a scrolling list of eight slots, and
 * reads its contentY. A lane has to be registered before focus can reach it, and hooks may step in
 * ahead of a move.
 */
#include "home/home_focus_coordinator.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QMetaEnum>
#include <QQuickItem>
#include <QQuickWindow>

#include "support/quick/qml_test_util.h"

using namespace tarvio::home;
using tarvio::test::activeFocusName;
using tarvio::test::makeBlackWindow;
using tarvio::test::waitForFrames;
using Lane = HomeFocusLane;

namespace {

// A window holding one plain focusable item per registered lane, named after the lane.
struct Lanes {
  // The items vector keeps the order of the argument, so tests pick a lane's item by its position
  // there. Each item is a child of the window's content item, which lets it take active focus and
  // ties its lifetime to the window.
  explicit Lanes(const std::vector<Lane>& lanes) : window(makeBlackWindow(400, 300)) {
    for (const Lane lane : lanes) {
      auto* item = new QQuickItem(window->contentItem());
      item->setObjectName(name(lane));
      item->setSize({100, 20});
      coordinator.registerNode(lane, item);
      items.push_back(item);
    }
  }
  // Uses the enumerator's own key, so the expected strings in the tests are spelled exactly like
  // the lanes. This needs the enum to be known to Qt's meta-object system.
  static QString name(Lane lane) {
    const int value = static_cast<int>(lane);
    return QString::fromLatin1(QMetaEnum::fromType<Lane>().valueToKey(value));
  }
  QString focused() const { return activeFocusName(*window); }

  // Declared first so that it exists before the constructor parents items to it, and is destroyed
  // last, after the coordinator that was given those items.
  std::unique_ptr<QQuickWindow> window;
  HomeFocusCoordinator coordinator;
  std::vector<QQuickItem*> items;
};

}  // namespace

TEST(HomeFocusLane, TheFortyGenreLanesFollowTheFixedLanesInOrder) {
  // 15 fixed lanes take the values 0 to 14 and the 40 genre lanes 15 to 54, which makes 55. A new
  // fixed lane shifts all three numbers.
  EXPECT_EQ(kHomeFocusLaneCount, 55);
  EXPECT_EQ(static_cast<int>(genreBrowseLanes().front()), 15);
  EXPECT_EQ(static_cast<int>(genreBrowseLanes().back()), 54);
  EXPECT_EQ(genreBrowseLane(39), Lane::genreBrowse39);
  EXPECT_EQ(genreBrowseLane(40), std::nullopt);
  EXPECT_TRUE(isDockLane(Lane::topChannels));
  EXPECT_TRUE(isDockLane(Lane::lastActivity));
  EXPECT_FALSE(isDockLane(Lane::lastChannel));
}

// The enum's values decide the order, not the order of registration: classic registers
// genreBrowse0 right after heroContinue, yet down from the hero lands on topMovies, because genre
// lanes come after the fixed ones.
TEST(HomeFocusCoordinator, MovesFollowTheDeclarationOrderOverRegisteredLanesOnly) {
  struct Case {
    const char* what;
    std::vector<Lane> registered;
    // The lane is handed to the move as an argument and is not focused first, so a case where
    // nothing moves ends with no lane focused.
    Lane from;
    bool down;
    const char* lands;
    bool topReached;
  };
  const std::vector<Lane> classic = {Lane::heroContinue,   Lane::genreBrowse0,
                                     Lane::genreBrowse1,   Lane::topMovies,
                                     Lane::favoriteSeries, Lane::genreRecommendations};
  const Case cases[] = {
      {"two lanes, down",
       {Lane::topMovies, Lane::favoriteSeries},
       Lane::topMovies,
       true,
       "favoriteSeries",
       false},
      {"two lanes, up",
       {Lane::topMovies, Lane::favoriteSeries},
       Lane::favoriteSeries,
       false,
       "topMovies",
       false},
      {"classic hero skips the genre rows shown below it", classic, Lane::heroContinue, true,
       "topMovies", false},
      {"classic favourites go on to the recommendations", classic, Lane::favoriteSeries, true,
       "genreRecommendations", false},
      {"recommendations go on to the first genre row", classic, Lane::genreRecommendations, true,
       "genreBrowse0", false},
      {"up on the top lane runs the top action",
       {Lane::topMovies, Lane::favoriteSeries},
       Lane::topMovies,
       false,
       "",
       true},
      {"down on the bottom lane stays",
       {Lane::topMovies, Lane::favoriteSeries},
       Lane::favoriteSeries,
       true,
       "",
       false},
  };
  for (const auto& c : cases) {
    // A new window and coordinator for each case, so no focus or remembered lane carries over.
    Lanes lanes(c.registered);
    bool topReached = false;
    if (c.down) {
      // True is expected for the bottom lane too, where nothing moves: the result tells that the
      // key was dealt with, not that focus went elsewhere.
      EXPECT_TRUE(lanes.coordinator.tryFocusDown(c.from)) << c.what;
    } else {
      // The callback is the way out at the top and runs when there is no registered lane above;
      // with a lane above, topReached has to stay false.
      lanes.coordinator.focusUpFrom(c.from, [&] { topReached = true; });
    }
    EXPECT_EQ(lanes.focused().toStdString(), c.lands) << c.what;
    EXPECT_EQ(topReached, c.topReached) << c.what;
  }
}

TEST(HomeFocusCoordinator, LastOrFirstFallsBackFromTheRememberedLane) {
  Lanes lanes({Lane::topMovies, Lane::topChannels, Lane::lastActivity, Lane::favoriteMovies});
  auto& c = lanes.coordinator;
  c.rememberLane(Lane::favoriteMovies);
  c.focusLastOrFirst();
  EXPECT_EQ(lanes.focused(), "favoriteMovies");

  // The removed item is needed next to its lane because unregisterNode checks both. The steps
  // build on each other: after the third one topMovies is the sole lane left.
  struct Step {
    QQuickItem* removed;
    Lane lane;
    const char* lands;
  };
  // The remembered lane goes, then the two dock lanes: each fallback in turn.
  const Step steps[] = {{lanes.items[3], Lane::favoriteMovies, "topChannels"},
                        {lanes.items[1], Lane::topChannels, "lastActivity"},
                        {lanes.items[2], Lane::lastActivity, "topMovies"}};
  for (const auto& step : steps) {
    c.unregisterNode(step.lane, step.removed);
    // Takes focus off the lanes, so a landing in this step can't be left over from the one before.
    lanes.window->contentItem()->forceActiveFocus();
    // Remembers a lane that was just unregistered, which forces the fallback; a remembered lane
    // still registered would win.
    c.rememberLane(step.lane);
    c.focusLastOrFirst();
    EXPECT_EQ(lanes.focused().toStdString(), step.lands);
  }
}

TEST(HomeFocusCoordinator, UnregisterByAnOlderNodeKeepsTheNewerOne) {
  Lanes lanes({Lane::topSeries});
  auto* newer = new QQuickItem(lanes.window->contentItem());
  newer->setObjectName("newer");
  // A second registration for the same lane replaces the first node.
  lanes.coordinator.registerNode(Lane::topSeries, newer);
  // Has no effect, because the item passed is no longer the one held for the lane. Without that
  // check, an old view going away late would drop its successor.
  lanes.coordinator.unregisterNode(Lane::topSeries, lanes.items[0]);
  ASSERT_TRUE(lanes.coordinator.hasLane(Lane::topSeries));
  lanes.coordinator.focusLane(Lane::topSeries);
  EXPECT_EQ(lanes.focused(), "newer");
  // A node that is gone counts as unregistered.
  delete newer;
  // No unregisterNode call came before the delete, so the coordinator has to notice the item's
  // destruction itself rather than keep a dangling pointer.
  EXPECT_FALSE(lanes.coordinator.hasLane(Lane::topSeries));
}

TEST(HomeFocusCoordinator, HooksTakeMovesOverAndHearNewLanesOnce) {
  Lanes lanes({Lane::topMovies, Lane::topSeries, Lane::favoriteSeries});
  auto& c = lanes.coordinator;
  std::vector<Lane> heard;
  std::vector<Lane> downAsked;
  bool takeFocus = false;
  // The lambdas capture by reference, so changing takeFocus later alters the answer without
  // setting the hooks again. Returning true from the down or prepare hook stops the coordinator's
  // own move.
  c.setHooks({.onLaneFocused = [&](Lane lane) { heard.push_back(lane); },
              .onCosmicDockRefocus = {},
              .onCosmicFocusDown =
                  [&](Lane lane, std::optional<Lane>) {
                    downAsked.push_back(lane);
                    return lane == Lane::topSeries;
                  },
              .onPrepareFocusLane = [&](Lane) { return takeFocus; }});
  c.focusLane(Lane::topMovies);
  // The lane is already the current one, so onLaneFocused must not fire again; heard below holds
  // topMovies once.
  c.rememberLane(Lane::topMovies);
  // The hook is asked first and declines for topMovies, then the move goes to the target named in
  // the second argument.
  c.tryFocusDown(Lane::topMovies, Lane::favoriteSeries);
  EXPECT_EQ(lanes.focused(), "favoriteSeries");
  c.tryFocusDown(Lane::topSeries);  // handled by the hook: focus stays
  EXPECT_EQ(lanes.focused(), "favoriteSeries");
  takeFocus = true;
  c.focusLane(Lane::topMovies);  // taken over: nothing moves, nothing is remembered
  EXPECT_EQ(lanes.focused(), "favoriteSeries");
  EXPECT_EQ(heard, (std::vector<Lane>{Lane::topMovies, Lane::favoriteSeries}));
  EXPECT_EQ(downAsked, (std::vector<Lane>{Lane::topMovies, Lane::topSeries}));
  c.clearHooks();
  // takeFocus is still true here, so focus can move just because clearHooks dropped the prepare
  // hook.
  c.focusLane(Lane::topMovies);
  EXPECT_EQ(lanes.focused(), "topMovies");
}

namespace {

// A vertical Flickable of stacked slots (one per lane, 200 high) in a 400 × 300 window.
struct Column {
  // The list holds 8 slots of 200, so its content is 1600 high and contentY can reach 1600 - 300 =
  // 1300. If the scene fails to load, flickable stays null, and tests must check it before calling
  // slot or contentY.
  explicit Column(bool cosmic) {
    coordinator.setCosmicMode(cosmic);
    flickable = qobject_cast<QQuickItem*>(scene.root() ? scene.root()->findChild<QObject*>("list")
                                                       : nullptr);
  }
  tarvio::test::QmlScene scene{R"(
import QtQuick
Item {
    Flickable {
        objectName: "list"
        width: 400; height: 300
        contentHeight: column.height
        Column {
            id: column
            Repeater {
                model: 8
                Item { objectName: "slot" + index; width: 400; height: 200 }
            }
        }
    }
}
)",
                               400, 300};
  HomeFocusCoordinator coordinator;
  QQuickItem* flickable = nullptr;
  // Repeater items are no QObject children of the scene: look through the item tree.
  QQuickItem* slot(int i) const {
    auto* content = flickable->property("contentItem").value<QQuickItem*>();
    for (QQuickItem* column : content->childItems()) {
      for (QQuickItem* item : column->childItems()) {
        if (item->objectName() == QString("slot%1").arg(i)) return item;
      }
    }
    return nullptr;
  }
  double contentY() const { return flickable->property("contentY").toDouble(); }
  void focus(Lane lane) {
    coordinator.focusLane(lane);
    // A failed ASSERT leaves this helper but not the calling test. The two frames let the scroll
    // take effect before contentY is read.
    ASSERT_TRUE(waitForFrames(scene.window(), 2));
  }
};

}  // namespace

TEST(HomeFocusCoordinator, CosmicLanesRevealTheirSlotAndTheDockStaysStill) {
  Column c(true);
  ASSERT_NE(c.flickable, nullptr) << c.scene.error().toStdString();
  const std::pair<Lane, int> laneSlots[] = {{Lane::topMovies, 1},
                                            {Lane::topSeries, 2},
                                            {Lane::topChannels, 5},
                                            {Lane::lastActivity, 6},
                                            {Lane::favoriteSeries, 3}};
  for (const auto& [lane, index] : laneSlots) {
    c.coordinator.registerNode(lane, c.slot(index));
    // The anchor is the item whose top is lined up with the viewport in cosmic mode; here it is
    // the same slot as the node that takes focus.
    c.coordinator.registerStripAnchor(lane, c.slot(index));
  }
  c.focus(Lane::topSeries);
  EXPECT_DOUBLE_EQ(c.contentY(), 400);  // slot 2's top at the viewport's top
  c.focus(Lane::favoriteSeries);
  EXPECT_DOUBLE_EQ(c.contentY(), 600);
  // Slot 5 starts at 1000, but a dock lane does not scroll to its own slot when focused.
  c.focus(Lane::topChannels);
  EXPECT_DOUBLE_EQ(c.contentY(), 0);  // the live lane jumps the list back
  c.focus(Lane::lastActivity);
  EXPECT_DOUBLE_EQ(c.contentY(), 0);  // dock to dock keeps the page still
  c.focus(Lane::topMovies);
  EXPECT_DOUBLE_EQ(c.contentY(), 200);
  c.coordinator.revealStripForLane(Lane::lastActivity);
  // Slot 6 (1200 … 1400) is whole from 1100 on: the least move gets there, a second one none.
  EXPECT_DOUBLE_EQ(c.contentY(), 1100);
  c.coordinator.revealStripForLane(Lane::lastActivity);
  EXPECT_DOUBLE_EQ(c.contentY(), 1100);
}

TEST(HomeFocusCoordinator, ClassicLanesRevealTheirNodeAtTheLaneAlignment) {
  // Just the node is registered here, with no strip anchor, so classic mode has to scroll by the
  // node itself.
  struct Case {
    Lane lane;
    int slot;
    // The slot's top minus the alignment times the free height, 300 - 200 = 100. Slot 3 at 0.92
    // gives 600 - 92 = 508, so the view ends at 808, 8 below the slot's end at 800. Slot 7 starts
    // at 1400 and would give 1308 at 0.92, past the limit of 1300.
    double contentY;
  };
  // Slot i spans 200 i … 200 i + 200 in a 300 high view of 1600: 0.92 leaves 8 px under the
  // slot; genre rows sit at the bottom edge; the live lane at the top; the end is clamped.
  const Case cases[] = {{Lane::topMovies, 3, 600 - 0.92 * 100},
                        {Lane::genreBrowse0, 4, 800 - 100},
                        {Lane::topChannels, 2, 400},
                        {Lane::favoriteMovies, 7, 1300}};
  for (const auto& k : cases) {
    Column c(false);
    ASSERT_NE(c.flickable, nullptr);
    c.coordinator.registerNode(k.lane, c.slot(k.slot));
    c.focus(k.lane);
    EXPECT_NEAR(c.contentY(), k.contentY, 1e-6) << static_cast<int>(k.lane);
  }
}
