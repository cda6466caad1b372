/*
 * Stacks translucent gradients over a solid base, so the order of the fills matters: the vignette
 * darkens the glows beneath it, while the light line comes last and keeps its full strength. Radii
 * are taken from the shorter side and centres from alignment coordinates, which keeps the glows
 * round and in place at any proportion.
 */
#include "shell/cinema_backdrop_layers.h"

#include <algorithm>

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include "shell/paint_colours.h"

namespace tarvio::shell {
namespace {

const QColor kBase(0x05, 0x05, 0x08);
const QColor kAmber(0xF5, 0xA6, 0x23);

}  // namespace

CinemaBackdropLayers::CinemaBackdropLayers(QQuickItem* parent) : QQuickPaintedItem(parent) {
  // Opaque painting promises that every pixel gets covered; the solid base fill in paintLayers
  // keeps that promise.
  setOpaquePainting(true);
}

QPointF CinemaBackdropLayers::aligned(const QSizeF& size, double x, double y) {
  // On a box of 1000 by 600, (-0.72, -0.82) becomes (140, 54); (0, 0) is the centre.
  return {size.width() / 2 * (1 + x), size.height() / 2 * (1 + y)};
}

void CinemaBackdropLayers::paintLayers(QPainter& p, const QSizeF& size) {
  const QRectF box(QPointF(0, 0), size);
  if (box.isEmpty()) return;
  const double side = std::min(size.width(), size.height());
  p.fillRect(box, kBase);
  QLinearGradient base(box.topLeft(), box.bottomLeft());
  base.setColorAt(0, QColor(0x12, 0x0E, 0x0A));
  base.setColorAt(0.42, QColor(0x08, 0x08, 0x0A));
  base.setColorAt(1, kBase);
  p.fillRect(box, base);

  QRadialGradient glow(aligned(size, -0.72, -0.82), 1.15 * side);
  glow.setColorAt(0, withAlpha(kAmber, 0.22));
  glow.setColorAt(0.35, withAlpha(kAmber, 0.06));
  glow.setColorAt(1, withAlpha(kAmber, 0));
  p.fillRect(box, glow);

  QRadialGradient second(aligned(size, 0.95, 0.2), 0.7 * side);
  second.setColorAt(0, withAlpha(kAmber, 0.12));
  second.setColorAt(1, withAlpha(kAmber, 0));
  p.fillRect(box, second);

  QRadialGradient vignette(aligned(size, 0, 0), 1.05 * side);
  // Clear up to 45 % of the radius, then darkening. Past the last stop the gradient keeps its
  // final colour, so on a wide box the far sides stay at the darkest value.
  vignette.setColorAt(0, withAlpha(kBase, 0));
  vignette.setColorAt(0.45, withAlpha(kBase, 0));
  vignette.setColorAt(0.82, QColor(0x05, 0x05, 0x08, 0x88));
  vignette.setColorAt(1, QColor(0x05, 0x05, 0x08, 0xDD));
  p.fillRect(box, vignette);

  QLinearGradient line(box.topLeft(), box.bottomLeft());
  line.setColorAt(0, withAlpha(kAmber, 0));
  line.setColorAt(0.5, withAlpha(kAmber, 0.45));
  line.setColorAt(1, withAlpha(kAmber, 0));
  p.fillRect(QRectF(0, 0, 2, size.height()), line);
}

void CinemaBackdropLayers::paint(QPainter* painter) {
  paintLayers(*painter, QSizeF(width(), height()));
}

}  // namespace tarvio::shell
