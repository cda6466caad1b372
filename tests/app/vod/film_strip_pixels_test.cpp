// The film-strip placeholder under X: its frames sit where the geometry puts them for a phase,
// and a blank strip fails. PNGs land in the test's folder for review.
#include <vector>

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

#include "support/quick/pixel_regions.h"
#include "support/quick/qml_test_util.h"
#include "vod/film_strip_geometry.h"

namespace tarvio::vod {
namespace {

constexpr int kWidth = 156;
constexpr int kHeight = 88;

// A frame's fill (the accent over the dark band) is far brighter than the band between frames.
int brightness(QColor c) { return c.red() + c.green() + c.blue(); }

TEST(FilmStripPixels, TheFramesSitWhereTheGeometrySaysForThePhase) {
  for (const double phase : {0.0, 0.0625}) {
    SCOPED_TRACE(phase);
    tarvio::test::QmlScene scene(
        "import QtQuick\nimport Tarvio.Ui\nimport Tarvio.Vod\n"
        "Item { AppPaletteScope.themeId: \"dark_red\"\n"
        "  property real phase: 0\n"
        "  EpisodeFilmStripPlaceholder { objectName: \"strip\"; width: 156; height: 88;\n"
        "    animate: false; phase: parent.phase; compact: true; label: \"\" } }",
        kWidth, kHeight);
    ASSERT_NE(scene.root(), nullptr) << scene.error().toStdString();
    scene.root()->setProperty("phase", phase);
    auto& window = scene.window();
    ASSERT_TRUE(tarvio::test::waitForFrames(window, 4));
    const QImage image = window.grabWindow();
    image.save(QDir::current().filePath(QStringLiteral("film_strip_%1.png").arg(phase)));

    const auto g = FilmStripGeometry::compute({kWidth, kHeight}, phase, true);
    const int y = static_cast<int>(g.band.center().y());
    std::vector<int> inside;
    std::vector<int> between;
    for (const auto& frame : g.frames) {
      // Away from the shaded edges and the sprocket columns.
      const double centre = frame.rect.center().x();
      const double gap = frame.rect.right() + g.gap / 2;
      if (centre > 24 && centre < kWidth - 24) inside.push_back(static_cast<int>(centre));
      if (gap > 24 && gap < kWidth - 24) between.push_back(static_cast<int>(gap));
    }
    ASSERT_GE(inside.size(), 2U);
    ASSERT_GE(between.size(), 2U);
    for (const int x : inside) {
      for (const int gx : between) {
        EXPECT_GT(brightness(image.pixelColor(x, y)), brightness(image.pixelColor(gx, y)) + 60)
            << "frame at " << x << " against gap at " << gx;
      }
    }
    // Outside the band: the backdrop, darker than a frame.
    EXPECT_LT(brightness(image.pixelColor(inside[0], 4)),
              brightness(image.pixelColor(inside[0], y)));
    EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().join('\n').toStdString();
  }
}

}  // namespace
}  // namespace tarvio::vod
