/*
 * Drives key presses through a small QML scene to check how focus moves inside a strip, between
 * lanes and off their edges. Each lane registers with the shared coordinator, which the tests use
 * to place the focus before sending keys. Presses that leave the scene end in counters: the top
 * action in a QML property, the rail request in the C++ fixture. The tests then compare the
 * focused item, the list's scroll offset and those counters, and expect no QML warnings.
 */
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

#include "home/home_focus_coordinator.h"
#include "support/quick/qml_test_util.h"
#include "ui/focus/tv_shell_scope.h"

using namespace tarvio;
using namespace tarvio::home;
using tarvio::test::activeFocusName;
using tarvio::test::pressKey;
using tarvio::test::QmlScene;

namespace {

// Two strips and the last-channel tile under one scope; the top action counts its runs.
constexpr const char* kScene = R"(
import QtQuick
import Tarvio.Home
Item {
    id: root
    property int navRuns: 0
    property var activatedItems: []
    property alias movies: movies
    HomeFocusCoordinator { id: coordinator; objectName: "coordinator" }
    HomeFocusScope.coordinator: coordinator
    HomeFocusScope.focusNav: function() { root.navRuns++ }
    Column {
        HomeStripFocusLane {
            id: movies
            objectName: "movies"
            width: 400
            lane: HomeLane.topMovies
            itemCount: 10
            laneHeight: 60
            itemDelegate: Rectangle { color: "#334455" }
            onActivated: function(index) { root.activatedItems = root.activatedItems.concat([index]) }
        }
        HomeSingleFocusTile { width: 120; height: 40 }
        HomeStripFocusLane {
            objectName: "series"
            width: 400
            lane: HomeLane.favoriteSeries
            itemCount: 3
            laneHeight: 60
            itemDelegate: Rectangle { color: "#554433" }
        }
    }
}
)";

// Builds the QML scene and hands out the coordinator found in it. The coordinator stays null when
// the QML fails to load, so each test asserts on it before use and prints the scene's error.
struct Scene {
  Scene() : scene(kScene, 400, 300) {
    if (scene.root() == nullptr) return;
    ui::TvShellScope::install(scene.root(), ui::TvShellController([this] { ++railRequests; }, {}));
    coordinator = scene.root()->findChild<HomeFocusCoordinator*>("coordinator");
    // Lanes may register after the root exists, so wait for the last strip in the column before a
    // test sends keys.
    tarvio::test::waitUntil([this] { return coordinator->hasLane(HomeFocusLane::favoriteSeries); },
                            2000);
  }
  // Names the focus as lane and item index, such as "movies/0", by climbing from the active item
  // to the strip that holds it. Outside both strips it falls back to the active item's own name,
  // as for "lastChannel". With no active item the climb does not start and the lane stays empty,
  // so the null item is not read.
  QString focused() const {
    QQuickItem* item = scene.window().activeFocusItem();
    QString lane;
    for (QQuickItem* at = item; at != nullptr && lane.isEmpty(); at = at->parentItem()) {
      if (at->objectName() == "movies" || at->objectName() == "series") lane = at->objectName();
    }
    return lane.isEmpty() ? activeFocusName(scene.window())
                          : lane + "/" + item->property("index").toString();
  }
  // The list's contentX starts at -16 because of the leading 16 margin. Adding 16 makes the
  // resting position 0 and one step to the right 146, from a contentX of 130.
  double moviesOffset() const {
    auto* movies = scene.root()->property("movies").value<QQuickItem*>();
    return movies->property("list").value<QQuickItem*>()->property("contentX").toDouble() + 16;
  }
  QmlScene scene;
  HomeFocusCoordinator* coordinator = nullptr;
  int railRequests = 0;
};

}  // namespace

TEST(HomeStripFocusLane, ArrowsMoveAlongAndBetweenLanesAndOffTheEdges) {
  Scene s;
  ASSERT_NE(s.coordinator, nullptr) << s.scene.error().toStdString();
  ASSERT_TRUE(s.coordinator->hasLane(HomeFocusLane::topMovies));
  ASSERT_TRUE(s.coordinator->hasLane(HomeFocusLane::lastChannel))
      << s.scene.warnings().join(QChar(10)).toStdString();
  s.coordinator->focusLane(HomeFocusLane::topMovies);
  ASSERT_EQ(s.focused(), "movies/0");

  struct Step {
    int key;
    const char* focus;
    double moviesOffset;  // -1: not checked
  };
  // Ten 132 wide items 14 apart in a 400 wide lane with 16 at both ends: the list scrolls
  // 146 per item up to its end at 10 × 146 − 14 + 32 − 400 = 1078.
  const Step steps[] = {
      {Qt::Key_Right, "movies/1", 146}, {Qt::Key_Right, "movies/2", 292},
      {Qt::Key_Left, "movies/1", 146},  {Qt::Key_Down, "lastChannel", -1},
      {Qt::Key_Down, "series/0", -1},   {Qt::Key_Right, "series/1", -1},
      {Qt::Key_Right, "series/2", -1},  {Qt::Key_Right, "series/2", -1},
      {Qt::Key_Down, "series/2", -1},   {Qt::Key_Up, "lastChannel", -1},
      {Qt::Key_Up, "movies/0", 0},      {Qt::Key_Up, "movies/0", 0},
      {Qt::Key_Left, "movies/0", 0},    {Qt::Key_Return, "movies/0", 0},
  };
  // The steps build on each other, so their order matters. Movies is left at item 1, yet coming
  // back with Up lands on item 0 at offset 0, because a lane is entered on its first item. Right
  // on series/2 and Down from the bottom lane leave the focus where it is.
  for (const auto& step : steps) {
    pressKey(s.scene.window(), step.key);
    EXPECT_EQ(s.focused().toStdString(), step.focus) << step.key;
    if (step.moviesOffset >= 0) {
      EXPECT_DOUBLE_EQ(s.moviesOffset(), step.moviesOffset) << step.key;
    }
  }
  // Up is pressed three times: from series to the tile, from the tile to movies, and on movies,
  // where it runs the top action. That action only counts, so the focus stays.
  EXPECT_EQ(s.scene.root()->property("navRuns").toInt(), 1);  // Up on the top lane
  // The first Left in the table moves from item 2 to item 1 and so asks for no rail.
  EXPECT_EQ(s.railRequests, 1);                               // Left on its first item
  EXPECT_EQ(s.scene.root()->property("activatedItems").toList(), QVariantList{0});
  EXPECT_TRUE(s.scene.warnings().isEmpty()) << s.scene.warnings().join('\n').toStdString();
}

TEST(HomeStripFocusLane, EntersOnTheFirstItemAndFollowsItsItemCount) {
  Scene s;
  ASSERT_NE(s.coordinator, nullptr) << s.scene.error().toStdString();
  s.coordinator->focusLane(HomeFocusLane::topMovies);
  // Nine presses go from item 0 to item 9. At 146 each they would scroll to 1314, past the end at
  // 1078, which is why the offset below is the clamped one.
  for (int i = 0; i < 9; ++i) pressKey(s.scene.window(), Qt::Key_Right);
  EXPECT_EQ(s.focused(), "movies/9");
  pressKey(s.scene.window(), Qt::Key_Right);  // the last item lets Right travel on
  EXPECT_EQ(s.focused(), "movies/9");
  EXPECT_DOUBLE_EQ(s.moviesOffset(), 1078);  // clamped at the end
  // Going to another lane and back shows that neither the old index 9 nor its scroll offset is
  // kept.
  s.coordinator->focusLane(HomeFocusLane::favoriteSeries);
  s.coordinator->focusLane(HomeFocusLane::topMovies);
  EXPECT_EQ(s.focused(), "movies/0");
  EXPECT_DOUBLE_EQ(s.moviesOffset(), 0);

  auto* movies = s.scene.root()->property("movies").value<QQuickItem*>();
  // The count shrinks while item 0 has the focus. Of the two presses that follow, the first
  // reaches item 1, now the last, and the second must not go beyond it.
  movies->setProperty("itemCount", 2);
  pressKey(s.scene.window(), Qt::Key_Right);
  pressKey(s.scene.window(), Qt::Key_Right);
  EXPECT_EQ(s.focused(), "movies/1");
  movies->setProperty("itemCount", 0);  // an emptied lane leaves the coordinator
  EXPECT_FALSE(s.coordinator->hasLane(HomeFocusLane::topMovies));
  // With its lane emptied, a further key press must still raise no QML warning.
  pressKey(s.scene.window(), Qt::Key_Down);
  EXPECT_TRUE(s.scene.warnings().isEmpty()) << s.scene.warnings().join('\n').toStdString();
}
