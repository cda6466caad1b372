/*
 * Draws two icons with vector shapes, back to front, on a transparent square. Positions, radii and
 * pen widths are fractions of the size, so the pictures scale as a whole. Painter state carries
 * over from one shape to the next: a pen, brush or clip stays in force until it is replaced, so
 * moving a step can change the look of those after it.
 */
#include "rail_pictures.h"

#include <cmath>
#include <numbers>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace tarvio::tools {

namespace {

QImage blank(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, so the ground must be cleared before painting.
  image.fill(Qt::transparent);
  return image;
}

// y grows downwards, so growing angles turn clockwise on screen and -pi / 2 points up.
QPointF polar(QPointF centre, double radius, double angle) {
  return centre + QPointF(std::cos(angle) * radius, std::sin(angle) * radius);
}

// A regular pentagon with one corner at `angle`, squashed along its own direction by `squash`
// (the patches near the rim are seen at a slant).
QPolygonF pentagon(QPointF centre, double radius, double angle, double squash = 1) {
  QPolygonF corners;
  const QPointF along(std::cos(angle), std::sin(angle));
  const QPointF across(-along.y(), along.x());
  for (int i = 0; i < 5; ++i) {
    // Corner 0 is the one at `angle`; corners 2 and 3 form the side opposite it. Callers pick seam
    // ends by these indices.
    const double a = 2 * std::numbers::pi * i / 5;
    const double u = std::cos(a) * radius * squash, v = std::sin(a) * radius;
    corners << centre + along * u + across * v;
  }
  return corners;
}

}  // namespace

QImage drawSportBall(int size) {
  QImage image = blank(size);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const QPointF c(size / 2.0, size / 2.0);
  // Leaves room for the outline: at size 96 the radius is 44.16 and the 2.4-wide pen reaches 45.36
  // of the 48 available.
  const double r = size * 0.46;
  const QColor patch(0x1b, 0x22, 0x2e), seam(0x5b, 0x64, 0x72);

  // Shaded evenly round the middle, so the ball looks the same at every angle while it turns.
  QRadialGradient leather(c, r);
  leather.setColorAt(0, QColor(0xff, 0xff, 0xff));
  leather.setColorAt(0.7, QColor(0xec, 0xef, 0xf3));
  leather.setColorAt(1, QColor(0xa9, 0xb1, 0xbd));
  p.setPen(Qt::NoPen);
  p.setBrush(leather);
  p.drawEllipse(c, r, r);

  QPainterPath ball;
  ball.addEllipse(c, r, r);
  // The rim patches are centred at 0.98 r and reach about 1.16 r, so they need clipping to the
  // ball.
  p.setClipPath(ball);
  const double up = -std::numbers::pi / 2;
  const QPolygonF middle = pentagon(c, r * 0.34, up);
  p.setPen(QPen(seam, size * 0.022));
  for (int i = 0; i < 5; ++i) {
    const double a = up + 2 * std::numbers::pi * i / 5;
    const QPointF outerCentre = polar(c, r * 0.98, a);
    // Turned by pi, corner 0 points at the ball's centre. It lies on the same ray as middle[i], at
    // about 0.76 r against 0.34 r, so the seam between them is radial.
    const QPolygonF outer = pentagon(outerCentre, r * 0.32, a + std::numbers::pi, 0.7);
    // The seam from the middle patch's corner to the rim patch's nearest corner, and on to the
    // neighbouring rim patch.
    p.drawLine(middle[i], outer[0]);
    const double next = a + 2 * std::numbers::pi / 5;
    // Halfway to the next patch. That patch computes the same point as its own angle minus pi / 5,
    // so the seams of neighbours meet there.
    const QPointF between = polar(c, r * 0.78, (a + next) / 2);
    p.drawLine(outer[2], between);
    p.drawLine(outer[3], polar(c, r * 0.78, a - std::numbers::pi / 5));
    // Painted after its seams, to cover the parts that run beneath it.
    p.setBrush(patch);
    p.drawPolygon(outer);
  }
  p.setBrush(patch);
  p.drawPolygon(middle);
  // The clip would cut off the outer half of the outline drawn next.
  p.setClipping(false);

  QRadialGradient rim(c, r);
  // Inside 0.78 r the gradient keeps its first, fully transparent stop, so only the edge is
  // darkened.
  rim.setColorAt(0.78, QColor(0, 0, 0, 0));
  rim.setColorAt(1, QColor(0, 0, 0, 90));
  p.setPen(QPen(QColor(0x2a, 0x30, 0x3a), size * 0.025));
  p.setBrush(rim);
  p.drawEllipse(c, r, r);
  return image;
}

QImage drawVintageRadio(int size) {
  QImage image = blank(size);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  const double s = size;

  // The aerial, behind the case.
  p.setPen(QPen(QColor(0xc9, 0xcd, 0xd3), s * 0.035, Qt::SolidLine, Qt::RoundCap));
  // The lower end, at 0.30, lies below the case's top edge at 0.26, so the case painted later
  // hides it.
  p.drawLine(QPointF(s * 0.66, s * 0.30), QPointF(s * 0.86, s * 0.06));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xf5, 0xa6, 0x23));
  p.drawEllipse(QPointF(s * 0.86, s * 0.06), s * 0.04, s * 0.04);

  // A wooden case with a rounded top.
  const QRectF body(s * 0.07, s * 0.26, s * 0.86, s * 0.62);
  QLinearGradient wood(body.topLeft(), body.bottomLeft());
  wood.setColorAt(0, QColor(0xd4, 0x86, 0x42));
  wood.setColorAt(0.55, QColor(0xa8, 0x5a, 0x27));
  wood.setColorAt(1, QColor(0x6e, 0x36, 0x16));
  p.setPen(QPen(QColor(0x4a, 0x24, 0x10), s * 0.025));
  p.setBrush(wood);
  p.drawRoundedRect(body, s * 0.12, s * 0.12);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x4a, 0x24, 0x10));
  // The feet start at 0.86, above the case's bottom at 0.88, and share its outline colour, so they
  // join without a gap.
  p.drawRoundedRect(QRectF(s * 0.14, s * 0.86, s * 0.12, s * 0.07), s * 0.02, s * 0.02);
  p.drawRoundedRect(QRectF(s * 0.74, s * 0.86, s * 0.12, s * 0.07), s * 0.02, s * 0.02);

  // The speaker: cloth behind a round opening with bars across it.
  const QPointF speaker(s * 0.33, s * 0.57);
  const double sr = s * 0.19;
  QRadialGradient cloth(speaker, sr);
  cloth.setColorAt(0, QColor(0xf1, 0xe3, 0xc4));
  cloth.setColorAt(1, QColor(0xc9, 0xb2, 0x86));
  p.setBrush(cloth);
  p.setPen(QPen(QColor(0x4a, 0x24, 0x10), s * 0.02));
  p.drawEllipse(speaker, sr, sr);
  QPainterPath opening;
  opening.addEllipse(speaker, sr, sr);
  // The bars are all as wide as the opening, but at the outermost ones, 0.76 sr from the middle,
  // the circle is only 0.65 sr wide to each side. The clip trims the rest.
  p.setClipPath(opening);
  p.setPen(QPen(QColor(0x7a, 0x52, 0x2c), s * 0.028));
  for (int i = -2; i <= 2; ++i) {
    const double y = speaker.y() + i * sr * 0.38;
    p.drawLine(QPointF(speaker.x() - sr, y), QPointF(speaker.x() + sr, y));
  }
  // The dial and knobs lie outside the speaker and would vanish under its clip.
  p.setClipping(false);

  // The lit tuning dial with its scale and needle.
  const QRectF dial(s * 0.58, s * 0.38, s * 0.27, s * 0.17);
  QLinearGradient glass(dial.topLeft(), dial.bottomLeft());
  glass.setColorAt(0, QColor(0xff, 0xe0, 0x9a));
  glass.setColorAt(1, QColor(0xf5, 0xa6, 0x23));
  p.setBrush(glass);
  p.setPen(QPen(QColor(0x4a, 0x24, 0x10), s * 0.02));
  p.drawRoundedRect(dial, s * 0.03, s * 0.03);
  p.setPen(QPen(QColor(0x6e, 0x36, 0x16), s * 0.012));
  // Five marks at sixths of the width, leaving out both ends; odd ones are short, even ones long.
  // At size 96 they stand 4.32 pixels apart.
  for (int i = 1; i < 6; ++i) {
    const double x = dial.left() + dial.width() * i / 6;
    p.drawLine(QPointF(x, dial.top() + dial.height() * 0.2),
               QPointF(x, dial.top() + dial.height() * (i % 2 ? 0.45 : 0.6)));
  }
  p.setPen(QPen(QColor(0xc0, 0x1f, 0x1f), s * 0.02));
  // At 0.62 of the width the needle stands between the third mark (0.5) and the fourth (0.67), and
  // is drawn over the scale.
  p.drawLine(QPointF(dial.left() + dial.width() * 0.62, dial.top() + dial.height() * 0.12),
             QPointF(dial.left() + dial.width() * 0.62, dial.bottom() - dial.height() * 0.12));

  // Two knobs.
  for (double x : {s * 0.64, s * 0.80}) {
    const QPointF knob(x, s * 0.71);
    // The highlight sits up and to the left of the knob's centre, as if lit from there; beyond the
    // gradient's radius the dark end colour continues.
    QRadialGradient shine(knob - QPointF(s * 0.02, s * 0.02), s * 0.07);
    shine.setColorAt(0, QColor(0x8a, 0x5a, 0x34));
    shine.setColorAt(1, QColor(0x2e, 0x18, 0x0a));
    p.setBrush(shine);
    p.setPen(QPen(QColor(0x2e, 0x18, 0x0a), s * 0.012));
    p.drawEllipse(knob, s * 0.06, s * 0.06);
  }
  return image;
}

}  // namespace tarvio::tools
