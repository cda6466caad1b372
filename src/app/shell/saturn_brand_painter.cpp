/*
 * Paints the planet mark from back to front: optional halo, first ring arc, shaded disc, letter
 * with its blurred shadow, then the remaining ring arcs. The layers simply cover each other, so
 * the order of the drawing calls is what puts one part of the ring behind the planet and the other
 * in front. Nearly all lengths are multiples of the radius taken from the box, which lets the mark
 * scale as one piece.
 */
#include "shell/saturn_brand_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "shell/brand_logo_painter.h"
#include "shell/paint_colours.h"
#include "shell/soft_blur.h"

namespace tarvio::shell {
namespace {

// An arc of the ellipse with the given half-axes around the origin; angles clockwise in degrees.
void ringArc(QPainter& p, double ax, double ay, double from, double sweep, QPen pen) {
  // Qt's default square cap would lengthen each arc by half the pen width at both ends.
  pen.setCapStyle(Qt::FlatCap);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  const QRectF ellipse(-ax, -ay, 2 * ax, 2 * ay);
  // drawArc counts sixteenths of a degree counter-clockwise from three o'clock, hence the factor
  // and the minus signs: 9 and 153 become -144 and -2448.
  p.drawArc(ellipse, static_cast<int>(std::lround(-from * 16)),
            static_cast<int>(std::lround(-sweep * 16)));
}

// In radians, about -12.6 degrees; positive angles turn clockwise in Qt, so this lifts the ring's
// right end.
constexpr double kRingTilt = -0.22;

}  // namespace

QPointF SaturnBrandPainter::centre(const QRectF& box) {
  return {box.left() + 0.44 * box.width(), box.top() + 0.54 * box.height()};
}

double SaturnBrandPainter::planetRadius(const QRectF& box) {
  return 0.31 * std::min(box.width(), box.height());
}

void SaturnBrandPainter::paint(QPainter& p, const QRectF& box, bool glow) {
  const double r = planetRadius(box);
  if (r <= 0) return;
  const QPointF c = centre(box);
  const QColor gold(0xC8, 0x89, 0x2E);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  if (glow) {
    QRadialGradient halo(c, 2.2 * r);
    halo.setColorAt(0, withAlpha(gold, 0.18));
    halo.setColorAt(0.5, withAlpha(gold, 0.04));
    halo.setColorAt(1, withAlpha(gold, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(c, 2.15 * r, 2.15 * r);
  }
  const double tiltDegrees = kRingTilt * 180 / std::numbers::pi;
  const QColor ringColour(0xD4, 0xB8, 0x96);
  p.save();
  p.translate(c);
  p.rotate(tiltDegrees);
  ringArc(p, 1.92 * r, 0.36 * r, 9, 153, QPen(withAlpha(ringColour, 0.16), 0.16 * r));
  p.restore();

  // The body, its bands and the shading, all inside the disc.
  QRadialGradient body(c + QPointF(-0.42 * r, -0.38 * r), 1.1 * r * 1.4);
  body.setColorAt(0, QColor(0xE8, 0xC0, 0x78));
  body.setColorAt(0.35, QColor(0xB8, 0x76, 0x32));
  body.setColorAt(0.72, QColor(0x7A, 0x4E, 0x1C));
  body.setColorAt(1, QColor(0x3D, 0x28, 0x10));
  p.setPen(Qt::NoPen);
  p.setBrush(body);
  p.drawEllipse(c, r, r);
  QPainterPath disc;
  disc.addEllipse(c, r, r);
  p.save();
  p.setClipPath(disc);
  p.setBrush(Qt::NoBrush);
  // Seven bands run from 0.55 r above the centre to 0.55 r below it. The middle one has alpha
  // 0.34, the outermost two 0.22. They are wider than the disc, so the clip cuts their ends at its
  // rim.
  for (int i = -3; i <= 3; ++i) {
    const double v = i / 3.0;
    const double near = 1 - std::abs(v);
    const QColor band = mixColours(QColor(0x8B, 0x5A, 0x22), QColor(0xD4, 0xA0, 0x55), 0.5 * near);
    p.setPen(QPen(withAlpha(band, 0.22 + 0.12 * near), 0.07 * r));
    p.drawEllipse(c + QPointF(0, 0.55 * v * r), 1.025 * r, 0.17 * r);
  }
  // The shading's clear centre lies at (0.62, 0.58) of the disc's box.
  QRadialGradient shade(QPointF(c.x() + 0.24 * r, c.y() + 0.16 * r), r);
  shade.setColorAt(0, QColor(0, 0, 0, 0));
  shade.setColorAt(1, withAlpha(Qt::black, 0.55));
  p.setPen(Qt::NoPen);
  p.setBrush(shade);
  p.drawEllipse(c, r, r);
  p.restore();

  // The embossed initial: shadow, face, light outline.
  const double scale = 0.68 * r / 120.0;
  const QPainterPath letter = BrandLogoPainter::glyph(QRectF(-42, -38, 84, 86));
  // The later call acts on the points first: the glyph is scaled around its own origin, then moved
  // to the planet's centre.
  QTransform place;
  place.translate(c.x(), c.y());
  place.scale(scale, scale);
  const QPainterPath placed = place.map(letter);
  // The margin gives the blur room to fade out before the picture ends.
  const QRectF shadowBox = placed.boundingRect().adjusted(-6, -6, 6, 6);
  const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
  QImage shadow((shadowBox.size() * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
  if (!shadow.isNull()) {
    shadow.setDevicePixelRatio(dpr);
    shadow.fill(Qt::transparent);
    QPainter sp(&shadow);
    sp.setRenderHint(QPainter::Antialiasing);
    sp.translate(-shadowBox.topLeft());
    sp.fillPath(placed, withAlpha(Qt::black, 0.5));
    sp.end();
    // softBlur counts in the picture's own pixels, so the sigma takes the device ratio too.
    p.drawImage(shadowBox.topLeft(), softBlur(shadow, std::max(0.5, 4 * scale) * dpr));
  }
  p.fillPath(placed, QColor(0x3D, 0x12, 0x18));
  QPen outline(QColor(0xFF, 0xF0, 0xD0), 2.8 * scale);
  outline.setJoinStyle(Qt::RoundJoin);
  p.strokePath(placed, outline);

  p.save();
  p.translate(c);
  p.rotate(tiltDegrees);
  ringArc(p, 1.92 * r, 0.36 * r, 189, 129.6, QPen(withAlpha(ringColour, 0.5), 0.13 * r));
  ringArc(p, 1.92 * r, 0.36 * r, 194.4, 118.8, QPen(withAlpha(Qt::white, 0.12), 0.05 * r));
  ringArc(p, 1.92 * 0.86 * r, 0.36 * 0.86 * r, 190.8, 126,
          QPen(withAlpha(Qt::black, 0.35), 0.04 * r));
  p.restore();
  p.restore();
}

}  // namespace tarvio::shell
