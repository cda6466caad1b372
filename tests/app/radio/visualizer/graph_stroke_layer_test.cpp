/*
 * Checks the strokes of a graph layer pixel by pixel: row coverage, blending, x range and painter
 * scale. The layer is declared after its painter in an inner block, so it is destroyed first and
 * both are gone before the target is read.
 */
#include "radio/visualizer/graph_stroke_layer.h"

#include <vector>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace tarvio::radio {
namespace {

int alphaAt(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)); }

TEST(GraphStrokeLayer, EachRowGetsTheShareOfTheLineItCovers) {
  struct Case {
    double y;
    double width;
    std::vector<int> alphas;  // rows 7..13 at column 10
  };
  // Alpha is the covered share of a row times 255. At y 10 and width 3 the line spans 8.5 to 11.5:
  // rows 9 and 10 are full, rows 8 and 11 half covered, hence 128.
  const std::vector<Case> cases{
      {10.5, 3, {0, 0, 255, 255, 255, 0, 0}},
      {10.0, 3, {0, 128, 255, 255, 128, 0, 0}},
      {10.5, 1, {0, 0, 0, 255, 0, 0, 0}},
      {10.25, 0.5, {0, 0, 0, 128, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    QImage target(20, 20, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    {
      QPainter painter(&target);
      GraphStrokeLayer layer(painter, QSizeF(20, 20));
      layer.stroke(QPolygonF{QPointF(0, c.y), QPointF(20, c.y)}, Qt::white, c.width);
    }
    std::vector<int> alphas;
    for (int row = 7; row <= 13; ++row) alphas.push_back(alphaAt(target, 10, row));
    EXPECT_EQ(alphas, c.alphas) << c.y << " " << c.width;
  }
}

TEST(GraphStrokeLayer, BlendsOverWhatIsThereAndKeepsToThePointsXRange) {
  QImage target(40, 20, QImage::Format_ARGB32_Premultiplied);
  target.fill(QColor(0, 0, 255));
  {
    QPainter painter(&target);
    GraphStrokeLayer layer(painter, QSizeF(40, 20));
    // A rising line: its column reach grows by the slope, so a steep line never breaks up.
    layer.stroke(QPolygonF{QPointF(10, 2), QPointF(20, 18)}, QColor(255, 0, 0, 128), 2);
  }
  const QColor mid = target.pixelColor(15, 10);
  // Alpha 128 of 255 leaves 128 of red and 127 of blue; the tolerance absorbs rounding.
  EXPECT_NEAR(mid.red(), 128, 2);
  EXPECT_NEAR(mid.blue(), 127, 2);
  EXPECT_EQ(mid.alpha(), 255);
  EXPECT_EQ(target.pixelColor(5, 1), QColor(0, 0, 255));
  EXPECT_EQ(target.pixelColor(25, 18), QColor(0, 0, 255));
  // The line climbs 1.6 rows per column, so a column with too few touched pixels would show as a
  // gap.
  for (int x = 10; x < 20; ++x) {
    int touched = 0;
    for (int y = 0; y < 20; ++y) touched += target.pixelColor(x, y) != QColor(0, 0, 255) ? 1 : 0;
    EXPECT_GE(touched, 2) << x;
  }
}

TEST(GraphStrokeLayer, DrawsAtThePaintersScaleAndNothingWhenEmpty) {
  QImage target(40, 40, QImage::Format_ARGB32_Premultiplied);
  target.fill(Qt::transparent);
  {
    QPainter painter(&target);
    painter.scale(2, 2);
    GraphStrokeLayer layer(painter, QSizeF(20, 20));
    // The image is sized in device pixels: 20 logical units at scale 2 make 40.
    EXPECT_EQ(layer.image().size(), QSize(40, 40));
    layer.stroke(QPolygonF{QPointF(0, 10), QPointF(20, 10)}, Qt::white, 1);
    // Out of x order: the stroke ends where the order breaks.
    layer.stroke(QPolygonF{QPointF(0, 3), QPointF(5, 3), QPointF(2, 3)}, Qt::white, 1);
  }
  // Logical 9.5 to 10.5 becomes device 19 to 21, so rows 19 and 20 are full.
  EXPECT_EQ(alphaAt(target, 20, 19), 255);
  EXPECT_EQ(alphaAt(target, 20, 20), 255);
  EXPECT_EQ(alphaAt(target, 20, 17), 0);
  EXPECT_EQ(alphaAt(target, 4, 6), 255);
  EXPECT_EQ(alphaAt(target, 14, 6), 0);

  QImage untouched(10, 10, QImage::Format_ARGB32_Premultiplied);
  untouched.fill(Qt::transparent);
  {
    QPainter painter(&untouched);
    GraphStrokeLayer layer(painter, QSizeF(10, 10));
    // A single point has no segment to draw, and a transparent colour leaves no trace.
    layer.stroke(QPolygonF{QPointF(0, 5)}, Qt::white, 2);
    layer.stroke(QPolygonF{QPointF(0, 5), QPointF(10, 5)}, Qt::transparent, 2);
  }
  EXPECT_EQ(untouched.pixel(5, 5), 0u);
}

}  // namespace
}  // namespace tarvio::radio
