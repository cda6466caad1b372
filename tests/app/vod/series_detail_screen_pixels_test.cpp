// The series page under X on the loopback panel: the focused episode tile carries the ring
// colour on its border, the name is drawn, and the ring moves with the keys. PNGs land in the
// test's folder for review.
#include <memory>

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

#include "app/frame/frame_test_fixture.h"
#include "support/quick/pixel_regions.h"
#include "support/quick/qml_test_util.h"
#include "vod/series_browse_colors.h"
#include "vod/series_detail_screen_view_model.h"
#include "vod_screen_session.h"

namespace tarvio::vod {
namespace {

using tarvio::test::countMatching;
using tarvio::test::nearColour;
using tarvio::test::PixelRegion;

QRect sceneRect(QQuickItem* item) {
  return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
}

// The ring colour along the tile's left border (2 wide when focused).
int ringPixels(const QImage& image, const QRect& tile) {
  const QColor ring = SeriesBrowseColors::focusRing(false);
  return countMatching(image, {"ring", QRect(tile.left(), tile.top() + 8, 2, tile.height() - 16),
                               [&](QColor c) { return nearColour(c, ring, 30); }, 1});
}

TEST(SeriesDetailScreenPixels, TheFocusedTileCarriesTheRingAndItMovesWithTheKeys) {
  test::VodScreenSession::Options options;
  options.size = {.vodCategories = 1,
                  .moviesPerCategory = 1,
                  .seriesCategories = 1,
                  .seriesPerCategory = 1,
                  .seasonsPerSeries = 2,
                  .episodesPerSeason = 6};
  test::VodScreenSession session(options);
  ASSERT_TRUE(session.ready());
  session.router().push("/series/30001");
  {
    tarvio::test::QmlScene scene(
        "import QtQuick\nimport Tarvio.Frame\nimport Tarvio.Ui\nimport Tarvio.Vod\n"
        "FocusScope { id: root; focus: true; AppPaletteScope.themeId: \"dark_premium\"\n"
        "  property ServiceScope services\n"
        "  SeriesDetailScreen { objectName: \"screen\"; anchors.fill: parent; focus: true;\n"
        "                       services: root.services } }",
        1920, 1080, session.services());
    ASSERT_NE(scene.root(), nullptr) << scene.error().toStdString();
    scene.root()->forceActiveFocus();
    auto& window = scene.window();
    auto* vm = scene.root()
                   ->findChild<QQuickItem*>("screen")
                   ->property("screenState")
                   .value<SeriesDetailScreenViewModel*>();
    ASSERT_TRUE(vm);
    ASSERT_TRUE(tarvio::test::waitUntil(
        [&] {
          return !vm->loading() &&
                 tarvio::test::activeFocusName(window) == QLatin1String("seriesEpisodes");
        },
        8000));
    const auto tile = [&](int index) {
      const auto items =
          tarvio::test::visualItemsNamed(scene.root(), QStringLiteral("episodeTile:%1").arg(index));
      return items.isEmpty() ? QRect() : sceneRect(items.first());
    };
    const auto grab = [&](const char* name) {
      tarvio::test::waitForFrames(window, 4);
      QImage image = window.grabWindow();
      image.save(QDir::current().filePath(QStringLiteral("series_detail_%1.png").arg(name)));
      return image;
    };
    ASSERT_TRUE(tarvio::test::waitUntil([&] { return !tile(1).isEmpty(); }, 4000));
    const QRect first = tile(0);
    const QRect second = tile(1);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());

    QImage image = grab("entry");
    EXPECT_GT(ringPixels(image, first), first.height() / 2);
    EXPECT_EQ(ringPixels(image, second), 0);
    // The series' name in light text on the dark page.
    auto* name = scene.root()->findChild<QQuickItem*>("seriesName");
    ASSERT_TRUE(name);
    const PixelRegion title{"name", sceneRect(name), [](QColor c) { return c.lightness() > 180; },
                            40};
    EXPECT_GE(countMatching(image, title), title.atLeast);

    tarvio::test::pressKey(window, Qt::Key_Right);
    image = grab("right");
    EXPECT_EQ(ringPixels(image, first), 0);
    EXPECT_GT(ringPixels(image, second), second.height() / 2);

    scene.releasePictures();
  }
}

}  // namespace
}  // namespace tarvio::vod
