/*
 * Paints the cinema backdrop's layers into off-screen images and reads the pixels back. The grain
 * tests pin the cell arithmetic, then hold the painted pixels against what speckAt and speckCount
 * answer, so drawing and queries must keep one pattern. The last test paints the other layers over
 * black and compares colours at chosen points.
 */
#include "shell/cinema_grain_painter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "shell/cinema_backdrop_layers.h"

namespace tarvio::shell {
namespace {

QImage grainOf(QSize size, double opacity) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels; after this fill a nonzero alpha can only come from
  // the painter.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  CinemaGrainPainter::paint(painter, QSizeF(size), opacity);
  return image;
}

TEST(CinemaGrainPainter, TheGridFollowsTheSizeAndAnEmptyBoxHasNone) {
  struct Case {
    QSizeF size;
    QSize cells;
  };
  // Cells are 5 px wide and a started cell counts whole: 1921 / 5 = 384.2 gives 385. One side of
  // zero or less empties both dimensions, so 0 by 1080 gives {0, 0}, not {0, 216}.
  const Case cases[] = {{{1920, 1080}, {384, 216}}, {{1921, 1081}, {385, 217}},
                        {{3, 4}, {1, 1}},           {{0, 0}, {0, 0}},
                        {{0, 1080}, {0, 0}},        {{1920, -1}, {0, 0}}};
  for (const Case& c : cases) {
    EXPECT_EQ(CinemaGrainPainter::cells(c.size), c.cells)
        << c.size.width() << "x" << c.size.height();
  }
  EXPECT_EQ(CinemaGrainPainter::speckCount(QSizeF(0, 0)), 0);
  EXPECT_EQ(CinemaGrainPainter::speckCount(QSizeF(0, 500)), 0);
}

TEST(CinemaGrainPainter, TheFirstCellIsBareAndAboutTwoInFiveCarryASpeck) {
  EXPECT_FALSE(CinemaGrainPainter::speckAt(0, 0));  // sin(0) is 0
  const int specks = CinemaGrainPainter::speckCount(QSizeF(1920, 1080));
  const double share = specks / (384.0 * 216.0);
  // Of 82,944 cells, the bounds admit about 28,201 to 34,836 specks.
  EXPECT_GT(share, 0.34);
  EXPECT_LT(share, 0.42);
}

TEST(CinemaGrainPainter, TheSameSizeGivesTheSameSpecksInFaintWhite) {
  const QImage first = grainOf(QSize(640, 360), 0.028);
  const QImage again = grainOf(QSize(640, 360), 0.028);
  EXPECT_EQ(first, again);
  // Every speck sits at its cell's corner; the cell's other pixels stay clear.
  int specks = 0;
  // 360 / 5 = 72 rows and 640 / 5 = 128 columns; speckAt takes the row first, pixelColor takes x
  // first.
  for (int i = 0; i < 72; ++i) {
    for (int j = 0; j < 128; ++j) {
      const QColor corner = first.pixelColor(5 * j, 5 * i);
      const bool has = CinemaGrainPainter::speckAt(i, j);
      EXPECT_EQ(corner.alpha() > 0, has) << i << "," << j;
      if (has) {
        ++specks;
        EXPECT_LE(corner.alpha(), 8);  // 0.028 of 255, or a little more where 1.2 px covers
      }
      ASSERT_EQ(first.pixelColor(5 * j + 3, 5 * i + 3).alpha(), 0) << i << "," << j;
    }
  }
  EXPECT_EQ(specks, CinemaGrainPainter::speckCount(QSizeF(640, 360)));
  // An empty box draws nothing at all.
  QImage untouched(8, 8, QImage::Format_ARGB32_Premultiplied);
  untouched.fill(Qt::transparent);
  QPainter painter(&untouched);
  // Full opacity, so that even a single stray speck would show up clearly.
  CinemaGrainPainter::paint(painter, QSizeF(0, 0), 1.0);
  painter.end();
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) ASSERT_EQ(untouched.pixelColor(x, y).alpha(), 0);
  }
}

TEST(CinemaBackdropLayers, AmberGlowsTheUpperLeftTheVignetteDarkensTheCornersTheLineIsLit) {
  QImage image(1280, 720, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::black);
  {
    // The inner scope ends the painter before any pixel is read.
    QPainter painter(&image);
    CinemaBackdropLayers::paintLayers(painter, QSizeF(1280, 720));
  }
  const QPointF glow = CinemaBackdropLayers::aligned(QSizeF(1280, 720), -0.72, -0.82);
  const QColor warm = image.pixelColor(glow.toPoint() + QPoint(40, 40));
  const QColor middle = image.pixelColor(640, 360);
  const QColor corner = image.pixelColor(1270, 710);
  EXPECT_GT(warm.red(), warm.blue() + 8) << warm.name().toStdString();
  EXPECT_GT(warm.red(), middle.red());
  EXPECT_LE(corner.lightness(), middle.lightness());
  // The light line on the left edge: brightest halfway down, dark at both ends.
  const QColor lineMiddle = image.pixelColor(0, 360);
  EXPECT_GT(lineMiddle.red(), image.pixelColor(0, 1).red() + 40);
  EXPECT_GT(lineMiddle.red(), image.pixelColor(0, 718).red() + 40);
  // Four pixels in, the red has already dropped by more than 40, which keeps the line narrow.
  EXPECT_GT(lineMiddle.red(), image.pixelColor(4, 360).red() + 40);
}

}  // namespace
}  // namespace tarvio::shell
