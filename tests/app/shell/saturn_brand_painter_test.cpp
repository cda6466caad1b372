#include "shell/saturn_brand_painter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "shell/brand_logo_glyph.h"
#include "shell/brand_logo_painter.h"
#include "shell/saturn_brand_emblem.h"

namespace tarvio::shell {
namespace {

QImage painted(QSize size, const std::function<void(QPainter&)>& draw) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  draw(painter);
  return image;
}

// Alpha summed over a ring of the box, between two radii around a point.
int alphaAround(const QImage& image, QPointF centre, double from, double to) {
  int sum = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const double d = std::hypot(x + 0.5 - centre.x(), y + 0.5 - centre.y());
      if (d >= from && d <= to) sum += image.pixelColor(x, y).alpha();
    }
  }
  return sum;
}

TEST(SaturnBrandEmblem, IsWiderThanHighAndGlowsFrom36Pixels) {
  SaturnBrandEmblem emblem;
  struct Case {
    double height;
    bool glow;
  };
  for (const Case c : {Case{35, false}, Case{36, true}, Case{48, true}, Case{40, true}}) {
    emblem.setHeight(c.height);
    EXPECT_EQ(emblem.glow(), c.glow) << c.height;
    EXPECT_DOUBLE_EQ(emblem.implicitWidth(), 1.42 * c.height);
  }
}

TEST(SaturnBrandPainter, TheGlowReachesPastTheRingOnlyWhenAsked) {
  const QSize size(142, 100);
  const QRectF box(QPointF(0, 0), QSizeF(size));
  const QPointF c = SaturnBrandPainter::centre(box);
  const double r = SaturnBrandPainter::planetRadius(box);
  const QImage plain =
      painted(size, [&](QPainter& p) { SaturnBrandPainter::paint(p, box, false); });
  const QImage glowing =
      painted(size, [&](QPainter& p) { SaturnBrandPainter::paint(p, box, true); });
  // Straight above and below the planet, outside the flat ring, only the glow draws.
  EXPECT_EQ(alphaAround(plain, c + QPointF(0, -1.6 * r), 0, 0.3 * r), 0);
  EXPECT_GT(alphaAround(glowing, c + QPointF(0, -1.6 * r), 0, 0.3 * r), 0);
  // The body is opaque at its centre either way.
  EXPECT_EQ(plain.pixelColor(c.toPoint()).alpha(), 255);
}

TEST(SaturnBrandPainter, AnOddBoxKeepsThePlanetAt44And54PercentSizedByTheShorterSide) {
  struct Case {
    QSizeF size;
  };
  for (const Case c : {Case{{300, 100}}, Case{{100, 300}}, Case{{142, 100}}}) {
    const QRectF box(QPointF(0, 0), c.size);
    const QPointF centre = SaturnBrandPainter::centre(box);
    EXPECT_DOUBLE_EQ(centre.x(), 0.44 * c.size.width());
    EXPECT_DOUBLE_EQ(centre.y(), 0.54 * c.size.height());
    const double r = SaturnBrandPainter::planetRadius(box);
    EXPECT_DOUBLE_EQ(r, 0.31 * 100);
    const QImage image =
        painted(c.size.toSize(), [&](QPainter& p) { SaturnBrandPainter::paint(p, box, false); });
    // Gold body inside the disc; nothing far to the side of the planet outside the ring.
    const QColor body = image.pixelColor((centre + QPointF(-0.5 * r, -0.6 * r)).toPoint());
    EXPECT_GT(body.alpha(), 200);
    EXPECT_GT(body.red(), body.blue());
    EXPECT_EQ(alphaAround(image, centre + QPointF(0, 1.5 * r), 0, 0.2 * r), 0);
  }
}

TEST(BrandLogoPainter, TheBlueHaloBeginsAt64Pixels) {
  // The halo only adds light around the glyph: the mark at its own size against the plain one.
  const auto halo = [](double side) {
    BrandLogoGlyph glyph;
    glyph.setSize(QSizeF(side, side));
    const QRectF box(0, 0, side, side);
    const QSize size(static_cast<int>(side), static_cast<int>(side));
    const QImage mark =
        painted(size, [&](QPainter& p) { BrandLogoPainter::paint(p, box, glyph.glow()); });
    const QImage plain =
        painted(size, [&](QPainter& p) { BrandLogoPainter::paint(p, box, false); });
    long added = 0;
    for (int y = 0; y < size.height(); ++y) {
      for (int x = 0; x < size.width(); ++x) {
        added += mark.pixelColor(x, y).alpha() - plain.pixelColor(x, y).alpha();
      }
    }
    return added;
  };
  EXPECT_EQ(halo(63), 0);
  EXPECT_GT(halo(64), 64 * 4);
  EXPECT_GT(halo(132), 132 * 4);
}

}  // namespace
}  // namespace tarvio::shell
