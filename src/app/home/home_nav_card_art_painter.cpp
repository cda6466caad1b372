/*
 * Draws the decorative shapes of a home card, one composition for each kind, in faint tints of the
 * accent. The public paint checks the size and prepares the painter, drawArt picks the shapes, and
 * a dark gradient then covers them. Positions are fractions of the card's width and height, so the
 * art scales with the card, while pen widths and corner radii are fixed. The helpers leave their
 * pen or brush set on the painter, so the order of calls within a kind matters.
 */
#include "home/home_nav_card_art_painter.h"

#include <cmath>
#include <numbers>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "shell/paint_colours.h"

namespace tarvio::home {
namespace {

using shell::withAlpha;
using K = shell::HomeNavCardKind;
constexpr double kPi = std::numbers::pi;

QPen stroke(const QColor& accent, double opacity, double width) {
  QPen pen(withAlpha(accent, opacity), width);
  pen.setCapStyle(Qt::RoundCap);
  return pen;
}

void fillWith(QPainter& p, const QColor& accent, double opacity) {
  // Filled shapes get no outline, so a stroke that follows has to set a pen again.
  p.setPen(Qt::NoPen);
  p.setBrush(withAlpha(accent, opacity));
}

// An arc of the circle around c, from `start` sweeping `sweep` (radians, clockwise on screen).
void arc(QPainter& p, QPointF c, double radius, double start, double sweep) {
  QPainterPath path;
  const QRectF box(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
  // Qt counts arc angles in degrees and counterclockwise, hence the conversion and the minus
  // signs: a start of 0.2 pi becomes -36 degrees and a sweep of 1.1 pi becomes -198.
  path.arcMoveTo(box, -start * 180 / kPi);
  path.arcTo(box, -start * 180 / kPi, -sweep * 180 / kPi);
  // With a brush set, drawPath would fill the open arc as if a chord closed it.
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
}

void drawArt(QPainter& p, double w, double h, K kind, const QColor& a) {
  switch (kind) {
    case K::liveTv: {
      p.setBrush(Qt::NoBrush);
      p.setPen(stroke(a, 0.18, 1.2));
      for (int i = 0; i < 4; ++i) {
        // The radii are 0.22, 0.34, 0.46 and 0.58 of the width. Around a centre at 0.78 the first
        // ring just touches the right edge and the others reach beyond it.
        const double r = (0.22 + 0.12 * i) * w;
        p.drawEllipse(QPointF(0.78 * w, 0.28 * h), r, r);
      }
      p.setPen(stroke(a, 0.12, 1.0));
      p.drawRoundedRect(QRectF(0.55 * w, 0.12 * h, 0.38 * w, 0.42 * h), 6, 6);
      fillWith(p, a, 0.08);
      p.drawEllipse(QPointF(0.72 * w, 0.32 * h), 0.06 * w, 0.06 * w);
      break;
    }
    case K::movies: {
      p.setPen(stroke(a, 0.20, 1.0));
      // Gives five lines, at 0.08, 0.19, 0.30, 0.41 and 0.52 of the height; the dots below come in
      // four rows, from 0.12 to 0.45.
      for (double y = 0.08 * h; y < 0.55 * h; y += 0.11 * h) {
        p.drawLine(QPointF(0.52 * w, y), QPointF(0.98 * w, y));
      }
      fillWith(p, a, 0.20);
      for (double y = 0.12 * h; y < 0.5 * h; y += 0.11 * h) {
        p.drawEllipse(QPointF(0.54 * w, y), 3.5, 3.5);
        p.drawEllipse(QPointF(0.96 * w, y), 3.5, 3.5);
      }
      QPainterPath frame;
      frame.moveTo(0.58 * w, 0.58 * h);
      frame.lineTo(0.92 * w, 0.48 * h);
      frame.lineTo(0.88 * w, 0.72 * h);
      frame.lineTo(0.54 * w, 0.82 * h);
      frame.closeSubpath();
      // fillPath and strokePath bring their own brush and pen, so the missing pen left by fillWith
      // does not matter.
      p.fillPath(frame, withAlpha(a, 0.10));
      p.strokePath(frame, stroke(a, 0.25, 1.5));
      break;
    }
    case K::series: {
      for (int i = 0; i < 4; ++i) {
        // The plates grow stronger towards the front, with opacities 0.06, 0.09, 0.12 and 0.15.
        fillWith(p, a, 0.06 + 0.03 * i);
        p.drawRoundedRect(QRectF((0.5 + 0.04 * i) * w, (0.1 + 0.06 * i) * h, 0.42 * w, 0.28 * h), 8,
                          8);
      }
      // Clears the brush of the last plate, so that this frame stays hollow.
      p.setBrush(Qt::NoBrush);
      p.setPen(stroke(a, 0.22, 1.2));
      p.drawRoundedRect(QRectF(0.58 * w, 0.22 * h, 0.34 * w, 0.22 * h), 8, 8);
      break;
    }
    case K::radio: {
      const QPointF c(0.72 * w, 0.34 * h);
      p.setPen(stroke(a, 0.22, 2.0));
      arc(p, c, 0.14 * w, 0.2 * kPi, 1.1 * kPi);
      fillWith(p, a, 0.14);
      p.drawEllipse(c, 0.05 * w, 0.05 * w);
      break;
    }
    case K::replayTv: {
      p.setPen(stroke(a, 0.25, 2.5));
      arc(p, QPointF(0.76 * w, 0.34 * h), 0.18 * w, 0.15 * kPi, 1.35 * kPi);
      QPainterPath head;
      head.moveTo(0.62 * w, 0.3 * h);
      head.lineTo(0.68 * w, 0.24 * h);
      head.lineTo(0.68 * w, 0.36 * h);
      head.closeSubpath();
      p.fillPath(head, withAlpha(a, 0.28));
      fillWith(p, a, 0.08);
      for (int i = 0; i < 5; ++i) {
        // The bars start 0.06 of the width apart and are 0.04 wide, which leaves gaps of 0.02.
        p.drawRoundedRect(QRectF((0.52 + 0.06 * i) * w, 0.58 * h, 0.04 * w, 0.18 * h), 2, 2);
      }
      break;
    }
    case K::sport: {
      const QPointF c(0.72 * w, 0.34 * h);
      p.setBrush(Qt::NoBrush);
      p.setPen(stroke(a, 0.22, 1.5));
      p.drawEllipse(c, 0.12 * w, 0.12 * w);
      p.drawLine(QPointF(c.x(), 0.22 * h), QPointF(c.x(), 0.46 * h));
      p.drawLine(QPointF(0.6 * w, c.y()), QPointF(0.84 * w, c.y()));
      fillWith(p, a, 0.12);
      p.drawEllipse(c, 0.05 * w, 0.05 * w);
      fillWith(p, a, 0.18);
      p.drawRoundedRect(QRectF(0.48 * w, 0.58 * h, 0.36 * w, 0.06 * h), 3, 3);
      break;
    }
  }
}

}  // namespace

void HomeNavCardArtPainter::paint(QPainter& p, const QSizeF& size, shell::HomeNavCardKind kind,
                                  const QColor& accent) {
  const double w = size.width();
  const double h = size.height();
  // Returns before save(), so the painter's state stack stays balanced.
  if (w <= 0 || h <= 0) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  drawArt(p, w, h, kind, accent);
  QLinearGradient shade(QPointF(0, 0), QPointF(0, h));
  shade.setColorAt(0, withAlpha(Qt::black, kShadeTop));
  shade.setColorAt(1, withAlpha(Qt::black, kShadeBottom));
  // Comes after the art, so the gradient darkens the shapes as well.
  p.fillRect(QRectF(0, 0, w, h), shade);
  p.restore();
}

}  // namespace tarvio::home
