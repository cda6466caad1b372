/*
 * Checks the arithmetic and text rules behind the poster tiles, then loads real tiles in a QML
 * scene to see the same rules in what they show. The rule tests call static functions with tables
 * of inputs and need no window. The scene test finds each tile by its name and then the caption,
 * bar or placeholder inside it.
 */
#include "home/poster_tile_rules.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QQuickItem>

#include "support/quick/qml_test_util.h"

namespace tarvio::home {
namespace {

using tarvio::test::QmlScene;

TEST(PosterTileRules, DecodeWidthIsAQuarterOfTheScreenWithinItsBounds) {
  struct Case {
    double width;
    double ratio;
    int decoded;
  };
  // The bounds are 120 and 320, and they apply after the ratio: width 0 at ratio 2 gives 120, not
  // 240. For 1023 the quarter is 255.75, cut to 255. For 1000 at 1.25 it is 250 × 1.25 = 312.5,
  // rounded to 313, and for 700 at 1.01 it is 175 × 1.01 = 176.75, rounded to 177.
  const std::vector<Case> cases{
      {1920, 1, 320},
      {1280, 1, 320},
      {1024, 1, 256},
      {400, 1, 120},
      {1280, 1.5, 320},
      // The fraction of the quarter goes first, then the ratio's product rounds half away.
      {1023, 1, 255},
      {1000, 1.25, 313},
      {700, 1.01, 177},
      {0, 2, 120}};
  for (const auto& c : cases) {
    EXPECT_EQ(PosterTileRules::decodeWidth(c.width, c.ratio), c.decoded)
        << c.width << " at " << c.ratio;
  }
}

TEST(PosterTileRules, CaptionLineAndProgressBar) {
  EXPECT_EQ(PosterTileRules::captionLine({}, {}), QString());
  // A blank part counts as missing, so neither a lone star nor a separator is left behind.
  EXPECT_EQ(PosterTileRules::captionLine(QStringLiteral(" "), QStringLiteral(" ")), QString());
  EXPECT_EQ(PosterTileRules::captionLine(QStringLiteral("2021"), {}), QStringLiteral("2021"));
  EXPECT_EQ(PosterTileRules::captionLine({}, QStringLiteral("7.5")), QStringLiteral("★ 7.5"));
  EXPECT_EQ(PosterTileRules::captionLine(QStringLiteral("2021"), QStringLiteral("7.5")),
            QStringLiteral("2021 · ★ 7.5"));
  struct Bar {
    double progress;
    double share;
  };
  // Progress is held between 0 and 1, so 1.7 fills the bar and -0.2 leaves it empty.
  for (const auto& c : std::vector<Bar>{{0.4, 0.4}, {1.7, 1.0}, {0, 0}, {-0.2, 0}, {1.0, 1.0}}) {
    EXPECT_DOUBLE_EQ(PosterTileRules::progressBar(c.progress), c.share) << c.progress;
  }
}

// The TV browse captions and the series differences as the tiles draw them.
TEST(PosterTiles, TheTilesShowTheirCaptionsBarsAndPlaceholders) {
  QmlScene scene(
      "import QtQuick\nimport Tarvio.Home\nRow {\n"
      "  MovieGridTile { objectName: 'bare'; width: 160; height: 240; tvBrowseStyle: true;\n"
      "                  title: 'Nameless year'; poster: '   ' }\n"
      "  MovieGridTile { objectName: 'dated'; width: 160; height: 240; tvBrowseStyle: true;\n"
      "                  title: 'Dated'; year: '2021'; rating: '7.5' }\n"
      "  SeriesGridTile { objectName: 'continued'; width: 130; height: 220; title: 'S';\n"
      "                   progress: 0.4; episodeLabel: 'S01E03' }\n"
      "  SeriesGridTile { objectName: 'over'; width: 130; height: 220; progress: 1.7 }\n"
      "  SeriesGridTile { objectName: 'none'; width: 130; height: 220; progress: 0 }\n"
      "}",
      900, 300);
  ASSERT_TRUE(scene.root()) << scene.error().toStdString();
  // Inner items carry the same names in every tile, so the search first finds the tile and then
  // looks inside it. A missing tile or item gives null.
  const auto child = [&](const char* tile, const char* name) -> QQuickItem* {
    auto* item = scene.root()->findChild<QQuickItem*>(QString::fromLatin1(tile));
    return item ? item->findChild<QQuickItem*>(QString::fromLatin1(name)) : nullptr;
  };
  // No year and no rating: the name alone; a blank address shows the placeholder.
  ASSERT_TRUE(child("bare", "posterCaptionLine"));
  // The caption item still exists when there is nothing to say; it is hidden, so its visibility is
  // checked and not its absence.
  EXPECT_FALSE(child("bare", "posterCaptionLine")->isVisible());
  EXPECT_TRUE(child("bare", "posterPlaceholder")->isVisible());
  EXPECT_EQ(child("dated", "posterCaptionLine")->property("text").toString(),
            QStringLiteral("2021 · ★ 7.5"));
  // The bar: 40 %, full, none; the episode label under the name.
  auto* bar = child("continued", "posterProgress");
  ASSERT_TRUE(bar);
  EXPECT_TRUE(bar->isVisible());
  // The width is measured against the tile's own card, with half a pixel allowed for rounding.
  EXPECT_NEAR(bar->width(), 0.4 * child("continued", "posterCard")->width(), 0.5);
  // A progress of 1.7 must stop at the card's edge and not run past it.
  EXPECT_NEAR(child("over", "posterProgress")->width(), child("over", "posterCard")->width(), 0.5);
  EXPECT_FALSE(child("none", "posterProgress")->isVisible());
  EXPECT_TRUE(child("continued", "posterEpisodeLabel")->isVisible());
  EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().join('\n').toStdString();
}

}  // namespace
}  // namespace tarvio::home
