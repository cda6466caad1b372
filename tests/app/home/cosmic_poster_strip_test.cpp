/*
 * Drives three poster strips in one scene with real key presses: fifty movies, three live
 * channels, and a reserved lane without covers. Strips loads the scene, hooks up counters for the
 * rail and the sidebar, fills the cover models and waits until the lanes have registered with the
 * shared coordinator. The tests then enter a lane through the coordinator, press keys or replace
 * the covers, and read back the focused tile, the scroll offset, the strips' signals and the
 * counters.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include "home/cosmic_cover_list_model.h"
#include "home/home_focus_coordinator.h"
#include "support/quick/qml_test_util.h"
#include "ui/focus/tv_home_focus_registry.h"
#include "ui/focus/tv_shell_scope.h"

using namespace tarvio;
using namespace tarvio::home;
using tarvio::test::activeFocusName;
using tarvio::test::pressKey;
using tarvio::test::QmlScene;

namespace {

// Each strip names only the lane above it; the way down has no property of its own here. The
// reserved strip's model has no name because no test fills it.
constexpr const char* kScene = R"(
import QtQuick
import Tarvio.Home
Item {
    HomeFocusCoordinator { id: coordinator; objectName: "coordinator"; cosmicMode: true }
    HomeFocusScope.coordinator: coordinator
    Column {
        CosmicPosterStrip {
            objectName: "movies"
            width: 800
            lane: HomeLane.topMovies
            covers: CosmicCoverListModel { objectName: "movieCovers" }
        }
        CosmicPosterStrip {
            objectName: "live"
            width: 800
            lane: HomeLane.topChannels
            focusLaneAbove: HomeLane.topMovies
            liveBroadcastTiles: true
            dwellEnabled: true
            covers: CosmicCoverListModel { objectName: "liveCovers" }
        }
        CosmicPosterStrip {
            objectName: "reserved"
            width: 800
            lane: HomeLane.favoriteSeries
            focusLaneAbove: HomeLane.topChannels
            reserveWhenEmpty: true
            covers: CosmicCoverListModel {}
        }
    }
}
)";

// Delegates are no QObject children of their view: search the item tree.
QQuickItem* findItem(QQuickItem* at, const QString& name) {
  if (at->objectName() == name && at->isVisible()) return at;
  for (QQuickItem* child : at->childItems()) {
    if (QQuickItem* found = findItem(child, name)) return found;
  }
  return nullptr;
}

// Ids and names both follow the index, so Movie 3 has id 103 in every list built here and can be
// recognised after a reorder.
std::vector<CosmicCoverItem> movies(int count) {
  std::vector<CosmicCoverItem> items;
  for (int i = 0; i < count; ++i) {
    data::VodStream movie;
    movie.streamId = 100 + i;
    movie.name = "Movie " + std::to_string(i);
    items.push_back(CosmicMovieCover{movie});
  }
  return items;
}

// Only the first channel carries a rank; the badge checks rely on that.
std::vector<CosmicCoverItem> channels(int count) {
  std::vector<CosmicCoverItem> items;
  for (int i = 0; i < count; ++i) {
    data::LiveStream stream;
    stream.streamId = 10 + i;
    stream.name = "Channel " + std::to_string(i);
    items.push_back(CosmicLiveCover{stream, i == 0 ? std::optional<int>(1) : std::nullopt});
  }
  return items;
}

struct Strips {
  Strips() : scene(kScene, 900, 700) {
    // A scene that failed to load leaves the coordinator null, which each test asserts on first.
    if (scene.root() == nullptr) return;
    ui::TvShellScope::install(scene.root(), ui::TvShellController([this] { ++rail; }, {}));
    ui::TvHomeFocusRegistry::setSidebarHooks([this] { ++enteredSidebar; }, {}, kOwner);
    coordinator = scene.root()->findChild<HomeFocusCoordinator*>("coordinator");
    scene.root()->findChild<CosmicCoverListModel*>("movieCovers")->setItems(movies(50));
    scene.root()->findChild<CosmicCoverListModel*>("liveCovers")->setItems(channels(3));
    // The favourites lane registers although it has no covers, because it is reserved when empty.
    // A timeout is not reported here.
    tarvio::test::waitUntil(
        [this] {
          return coordinator->hasLane(HomeFocusLane::topMovies) &&
                 coordinator->hasLane(HomeFocusLane::topChannels) &&
                 coordinator->hasLane(HomeFocusLane::favoriteSeries);
        },
        2000);
  }
  // The registry is reached through static calls and its hook captures this object, so the hook
  // must go before the object does. The owner key is the one it was set with.
  ~Strips() { ui::TvHomeFocusRegistry::clearSidebarHooks(kOwner); }
  QQuickItem* strip(const char* name) const { return scene.root()->findChild<QQuickItem*>(name); }
  // "<strip>/<tile>" of the focused tile.
  QString focused() const {
    QQuickItem* item = scene.window().activeFocusItem();
    for (QQuickItem* at = item; at != nullptr; at = at->parentItem()) {
      const QString name = at->objectName();
      if (name == "movies" || name == "live" || name == "reserved") {
        return name + "/" + item->objectName();
      }
    }
    return activeFocusName(scene.window());
  }
  void press(int key, int times = 1) {
    for (int i = 0; i < times; ++i) pressKey(scene.window(), key);
  }

  static constexpr std::uint64_t kOwner = 0xC05;
  QmlScene scene;
  HomeFocusCoordinator* coordinator = nullptr;
  int rail = 0;
  int enteredSidebar = 0;
};

}  // namespace

TEST(CosmicPosterStrip, RightJumpsByWholeTilesAndLeftAtTheFirstGoesToTheRail) {
  Strips s;
  ASSERT_NE(s.coordinator, nullptr) << s.scene.error().toStdString();
  ASSERT_TRUE(s.coordinator->hasLane(HomeFocusLane::favoriteSeries));
  QQuickItem* strip = s.strip("movies");
  EXPECT_EQ(strip->height(), 198 + 18);
  s.coordinator->focusLane(HomeFocusLane::topMovies);
  EXPECT_EQ(s.focused(), "movies/tile0");
  // Tile 37 still scrolls by whole tiles, since its 5402 px lie below the list's limit of 6600 +
  // 686 + 8 - 800 = 6494 px. Tile 44 (6424 px) is the last that can; from tile 45 on the offset
  // stays at the limit.
  s.press(Qt::Key_Right, 37);
  EXPECT_EQ(s.focused(), "movies/tile37");
  EXPECT_DOUBLE_EQ(strip->property("scrollOffset").toDouble(), 37 * (132 + 14));  // 5402
  s.press(Qt::Key_Right, 20);  // past the end: the jump stops at the list's end
  // Twelve of the twenty presses reach the last tile; the other eight leave the focus there.
  EXPECT_EQ(s.focused(), "movies/tile49");
  const double most = 50 * 132 + 49 * 14 + 8 - 800;
  EXPECT_DOUBLE_EQ(strip->property("scrollOffset").toDouble(), most);
  s.coordinator->focusLane(HomeFocusLane::topMovies);  // entering lands on the first tile
  EXPECT_EQ(s.focused(), "movies/tile0");
  s.press(Qt::Key_Left);
  // One Left at the first tile runs both callbacks, the shell's and the registry's sidebar hook,
  // once each.
  EXPECT_EQ(s.rail, 1);
  EXPECT_EQ(s.enteredSidebar, 1);
  EXPECT_TRUE(s.scene.warnings().isEmpty()) << s.scene.warnings().join('\n').toStdString();
}

TEST(CosmicPosterStrip, DownAndUpCrossLanesAndTheReservedLaneIsOneSpinnerTile) {
  Strips s;
  ASSERT_NE(s.coordinator, nullptr) << s.scene.error().toStdString();
  // The strip is held as a plain QQuickItem, so its signals can only be named as strings.
  QSignalSpy menu(s.strip("movies"), SIGNAL(menuRequested(int)));
  QSignalSpy activated(s.strip("movies"), SIGNAL(activated(int)));
  s.coordinator->focusLane(HomeFocusLane::topMovies);
  struct Step {
    int key;
    const char* focus;
  };
  // Run in order, each row starting where the last one ended. Crossing lanes does not keep the
  // column: Down from movies tile 1 lands on live tile 0, and the way back up lands on movies tile
  // 0. The placeholder is the reserved lane's only tile, so Right has nowhere to go.
  const Step steps[] = {
      {Qt::Key_Right, "movies/tile1"},
      {Qt::Key_Menu, "movies/tile1"},
      {Qt::Key_Return, "movies/tile1"},
      {Qt::Key_Down, "live/tile0"},
      {Qt::Key_Down, "reserved/stripPlaceholder"},
      {Qt::Key_Menu, "reserved/stripPlaceholder"},
      {Qt::Key_Right, "reserved/stripPlaceholder"},
      {Qt::Key_Up, "live/tile0"},  // each lane's own lane above
      {Qt::Key_Up, "movies/tile0"},
  };
  for (const auto& step : steps) {
    s.press(step.key);
    EXPECT_EQ(s.focused().toStdString(), step.focus) << step.key;
  }
  // The spies listen to the movies strip alone, so the Menu press on the placeholder is not
  // counted. The argument is the index of the tile, here 1.
  EXPECT_EQ(menu.count(), 1);
  EXPECT_EQ(menu.at(0).at(0).toInt(), 1);
  EXPECT_EQ(activated.count(), 1);
  s.press(Qt::Key_Up);  // nothing above the top lane: the rail
  EXPECT_EQ(s.rail, 1);
  s.coordinator->focusLane(HomeFocusLane::favoriteSeries);
  s.press(Qt::Key_Left);
  // Left on the placeholder acts as on a first tile and adds a second trip to the rail.
  EXPECT_EQ(s.rail, 2);
}

TEST(CosmicPosterStrip, ALiveTileDwellsOnceAndUpOnTheLiveLaneDwellsAtOnce) {
  Strips s;
  ASSERT_NE(s.coordinator, nullptr) << s.scene.error().toStdString();
  QQuickItem* live = s.strip("live");
  QSignalSpy dwell(live, SIGNAL(liveDwell(int)));
  // Nothing above the live lane.
  live->setProperty("focusLaneAbove", -1);
  s.coordinator->focusLane(HomeFocusLane::topChannels);
  // Runs the event loop for a second, which is shorter than the dwell, so tile 0 is left before
  // its own can fire.
  tarvio::test::waitUntil([] { return false; }, 1000);
  s.press(Qt::Key_Right);  // leaving tile 0 early: its dwell never fires
  ASSERT_TRUE(dwell.wait(3500));
  tarvio::test::waitUntil([] { return false; }, 3200);  // and tile 1's fires only once
  // A late dwell of tile 0 would make this two, as would a repeat from tile 1 in the extra 3.2
  // seconds.
  ASSERT_EQ(dwell.count(), 1);
  EXPECT_EQ(dwell.at(0).at(0).toInt(), 1);

  // With no lane above, Up on this strip signals a dwell instead of going to the rail as it does
  // on the movies strip. The count is read right after the press, with no wait, and the focus
  // stays on tile 1.
  s.press(Qt::Key_Up);
  ASSERT_EQ(dwell.count(), 2);
  EXPECT_EQ(dwell.at(1).at(0).toInt(), 1);
  EXPECT_EQ(s.focused(), "live/tile1");
  EXPECT_EQ(s.rail, 0);
  // The most-watched channel wears its rank, the others none.
  EXPECT_NE(findItem(findItem(live, "tile0"), "rankBadge"), nullptr);
  EXPECT_EQ(findItem(findItem(live, "tile1"), "rankBadge"), nullptr);
}

// A lane whose covers change places (the most-watched ranks arrive): the focused cover keeps the
// focus at its new place and the keys go on from there; a focused cover that leaves the lane
// leaves the focus in the lane.
TEST(CosmicPosterStrip, TheFocusedCoverKeepsTheFocusWhereverItMoves) {
  Strips s;
  ASSERT_NE(s.coordinator, nullptr) << s.scene.error().toStdString();
  auto* covers = s.scene.root()->findChild<CosmicCoverListModel*>("movieCovers");
  // The tile name gives only a place in the row; the title tells which cover sits there.
  const auto titleOf = [&](const QString& focused) {
    QQuickItem* item = s.scene.window().activeFocusItem();
    return item && focused.startsWith("movies/") ? item->property("title").toString()
                                                 : QStringLiteral("<none>");
  };
  // Builds the covers anew on every call, so a cover that moves is an equal copy and not the same
  // object: order({3, 0}) gives Movie 3, then Movie 0.
  const auto order = [](std::initializer_list<int> picks) {
    const auto all = movies(50);
    std::vector<CosmicCoverItem> items;
    for (const int i : picks) items.push_back(all[static_cast<std::size_t>(i)]);
    return items;
  };
  struct Step {
    std::vector<CosmicCoverItem> covers;
    const char* focused;  // the focused tile after the change
    const char* title;
    int right;  // Right presses after it
    const char* then;
  };
  // Each row replaces the whole list while Movie 3 has the focus, and its tile is Movie 3's index
  // in the new list. In {7, 8, 1, 2, 4, 5, 0, 3} that is 7, the last place, so the row presses no
  // Right; with 9 added behind it, one Right reaches tile 8.
  const Step steps[] = {
      // Focus on Movie 3, which moves to the front, then to the end.
      {order({3, 0, 1, 2, 4, 5}), "movies/tile0", "Movie 3", 1, "movies/tile1"},
      {order({1, 2, 4, 5, 0, 3}), "movies/tile5", "Movie 3", 0, "movies/tile5"},
      // Newcomers in front push it on; one more cover at the end changes nothing.
      {order({7, 8, 1, 2, 4, 5, 0, 3}), "movies/tile7", "Movie 3", 0, "movies/tile7"},
      {order({7, 8, 1, 2, 4, 5, 0, 3, 9}), "movies/tile7", "Movie 3", 1, "movies/tile8"},
  };
  covers->setItems(order({0, 1, 2, 3, 4, 5}));
  s.coordinator->focusLane(HomeFocusLane::topMovies);
  s.press(Qt::Key_Right, 3);
  ASSERT_EQ(s.focused(), "movies/tile3");
  ASSERT_EQ(titleOf(s.focused()), "Movie 3");
  for (const Step& step : steps) {
    SCOPED_TRACE(step.title);
    SCOPED_TRACE(step.focused);
    covers->setItems(step.covers);
    // Lets events queued by the change run before the focus is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(s.focused(), step.focused);
    EXPECT_EQ(titleOf(s.focused()), step.title);
    if (step.right > 0) {
      s.press(Qt::Key_Right, step.right);
      EXPECT_EQ(s.focused(), step.then);
      // The next row needs the focus on Movie 3 again, so the presses to the right are undone.
      s.press(Qt::Key_Left, step.right);  // back on the moved cover
    }
    EXPECT_EQ(titleOf(s.focused()), "Movie 3");
  }
  // The focused cover leaves: the focus stays in the lane, on the cover now at its place.
  covers->setItems(order({7, 8, 1, 2, 4, 5, 0, 9}));
  // The focus was on tile 7 before the change as well, so the name alone proves little; the title
  // below shows that Movie 9 has taken Movie 3's place.
  tarvio::test::waitUntil([&] { return s.focused() == "movies/tile7"; }, 2000);
  EXPECT_EQ(s.focused(), "movies/tile7");
  EXPECT_EQ(titleOf(s.focused()), "Movie 9");
  EXPECT_EQ(covers->count(), 8);
}
