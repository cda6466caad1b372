// Real pixels of a cinematic poster lane under Xvfb (OpenGL): each tile shows the test panel's
// picture of its own movie, and only the focused tile wears the amber ring. A PNG lands in the
// working directory for review.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

#include "home/cosmic_cover_list_model.h"
#include "home/home_focus_coordinator.h"
#include "support/quick/qml_test_util.h"
#include "test_panel.h"
#include "test_pictures.h"

namespace tarvio::home {
namespace {

using test_panel::TestPictures;

constexpr QRgb kAmber = 0xFFF5A623;

// Compares channel by channel, limits included: amber's green is 166, so a tolerance of 40 takes
// 126 to 206.
bool near(QColor a, QColor b, int tolerance) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance;
}

QColor rgb(std::uint32_t value) { return QColor(QRgb(0xFF000000U | value)); }

// Depth first, the item itself before its children. Hidden items never match, so a null result
// means missing or not visible.
QQuickItem* findItem(QQuickItem* at, const QString& name) {
  if (at->objectName() == name && at->isVisible()) return at;
  for (QQuickItem* child : at->childItems()) {
    if (QQuickItem* found = findItem(child, name)) return found;
  }
  return nullptr;
}

// Whether an amber pixel lies within 5 px outside or inside the box's left or top edge.
bool amberAtEdge(const QImage& image, const QRect& box) {
  // Probes the middle of the two edges. For a box at (332, 30) of 132 × 198 that is x 327 to 337
  // at y 128, and y 25 to 35 at x 397. Tiles lie 14 px apart, so the probes left of a tile stop 9
  // px short of its neighbour.
  for (int d = -5; d <= 5; ++d) {
    const QPoint left(box.left() + d, box.center().y());
    const QPoint top(box.center().x(), box.top() + d);
    for (const QPoint p : {left, top}) {
      if (image.rect().contains(p) && near(image.pixelColor(p), QColor(kAmber), 40)) return true;
    }
  }
  return false;
}

struct Lane {
  explicit Lane(int movieCount)
      : scene(R"(
import QtQuick
import Tarvio.Home
Item {
    HomeFocusCoordinator { id: coordinator; objectName: "coordinator"; cosmicMode: true }
    HomeFocusScope.coordinator: coordinator
    CosmicPosterStrip {
        objectName: "strip"
        x: 40; y: 30
        width: 900
        lane: HomeLane.topMovies
        covers: CosmicCoverListModel { objectName: "covers" }
    }
}
)",
              1000, 300) {
    panel.start();
    panel.servePictureAddresses();
    std::vector<CosmicCoverItem> items;
    // The panel below holds 1 × 8 movies, so movieCount may be 8 at most; beyond that at() throws.
    for (int i = 0; i < movieCount; ++i) {
      const auto& m = panel.catalogue().movies().at(static_cast<std::size_t>(i));
      data::VodStream movie;
      movie.streamId = m.streamId;
      movie.name = m.name;
      movie.streamIcon = panel.baseUrl() + TestPictures::patternPath(m.streamId);
      items.push_back(CosmicMovieCover{movie});
    }
    // When the QML fails to load, the coordinator stays null, and the tests assert on that or on
    // the root before going on.
    if (scene.root() == nullptr) return;
    scene.root()->findChild<CosmicCoverListModel*>("covers")->setItems(std::move(items));
    coordinator = scene.root()->findChild<HomeFocusCoordinator*>("coordinator");
    // The result is ignored on purpose: a lane without covers never registers, so for it this runs
    // the full two seconds.
    tarvio::test::waitUntil([this] { return coordinator->hasLane(HomeFocusLane::topMovies); },
                            2000);
  }
  QRect tileBox(int index) const {
    QQuickItem* tile = findItem(scene.root(), QStringLiteral("tile%1").arg(index));
    if (tile == nullptr) return {};
    return QRectF(tile->mapToScene(QPointF(0, 0)), tile->size()).toRect();
  }
  // Status 1 is Image.Ready. A tile or picture that does not exist yet counts as not ready, so
  // waiting on this also waits for the delegates.
  bool picturesReady(int count) const {
    for (int i = 0; i < count; ++i) {
      QQuickItem* tile = findItem(scene.root(), QStringLiteral("tile%1").arg(i));
      QQuickItem* picture = tile ? findItem(tile, "picture") : nullptr;
      if (picture == nullptr || picture->property("status").toInt() != 1) return false;
    }
    return true;
  }

  // Declared before the scene, so the panel is still there while the scene that loads its pictures
  // is torn down.
  test_panel::TestPanel panel{
      test_panel::CatalogueSize{.vodCategories = 1, .moviesPerCategory = 8}};
  tarvio::test::QmlScene scene;
  HomeFocusCoordinator* coordinator = nullptr;
};

TEST(CosmicPosterStripPixels, TheFocusedTileShowsItsMoviesPictureInsideTheAmberRing) {
  // Six tiles take 6 × 132 + 5 × 14 = 862 px of the strip's 900, so nothing scrolls and tile 2
  // keeps its unscrolled place.
  Lane lane(6);
  ASSERT_NE(lane.coordinator, nullptr) << lane.scene.error().toStdString();
  lane.coordinator->focusLane(HomeFocusLane::topMovies);
  tarvio::test::pressKey(lane.scene.window(), Qt::Key_Right);
  tarvio::test::pressKey(lane.scene.window(), Qt::Key_Right);
  ASSERT_TRUE(tarvio::test::waitUntil([&] { return lane.picturesReady(5); }, 8000));
  ASSERT_TRUE(tarvio::test::waitForFrames(lane.scene.window(), 4));
  const QImage image = lane.scene.window().grabWindow();
  image.save(QDir::current().filePath(QStringLiteral("cosmic_poster_strip.png")));

  // Tile 2 is 2 × 146 from the strip's start (40, 30), 132 × 198.
  const QRect focused = lane.tileBox(2);
  ASSERT_EQ(focused, QRect(40 + 2 * 146, 30, 132, 198));
  const auto& movies = lane.panel.catalogue().movies();
  for (int i : {1, 2, 3}) {
    const QRect box = lane.tileBox(i);
    const std::uint32_t pattern = TestPictures::patternColor(movies.at(i).streamId);
    // The upper probe tells the movies apart, since its colour depends on the stream id; the band
    // in the middle has one colour for all posters.
    EXPECT_TRUE(near(image.pixelColor(box.center().x(), box.top() + 30), rgb(pattern), 12)) << i;
    EXPECT_TRUE(near(image.pixelColor(box.center()), rgb(TestPictures::kPosterBand), 12)) << i;
    // An equality, so the test fails both when the focused tile lacks its ring and when a
    // neighbour wears one.
    EXPECT_EQ(amberAtEdge(image, box), i == 2) << i;
  }
  EXPECT_TRUE(lane.scene.warnings().isEmpty()) << lane.scene.warnings().join('\n').toStdString();
}

TEST(CosmicPosterStripPixels, AnEmptyLaneDrawsNoTileAtAll) {
  Lane lane(0);
  ASSERT_NE(lane.scene.root(), nullptr) << lane.scene.error().toStdString();
  ASSERT_TRUE(tarvio::test::waitForFrames(lane.scene.window(), 3));
  const QImage image = lane.scene.window().grabWindow();
  EXPECT_FALSE(lane.coordinator->hasLane(HomeFocusLane::topMovies));
  EXPECT_TRUE(lane.tileBox(0).isNull());
  // The whole window stays the black of the window: no picture, no ring.
  const QPoint probe(40 + 66, 30 + 99);
  // The probe, (106, 129), is the middle of the box the first tile would fill.
  EXPECT_TRUE(near(image.pixelColor(probe), QColor(Qt::black), 8));
}

}  // namespace
}  // namespace tarvio::home
