/*
 * Paints the backdrop in layers, each over the last: base colour, diagonal gradient, then three
 * glows. Positions and radii are fractions of the size, so the picture scales with the item.
 */
#include "home/tv_home_content_backdrop.h"

#include <algorithm>

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include "shell/paint_colours.h"

namespace tarvio::home {
namespace {

void glow(QPainter& p, const QRectF& box, QPointF centre, double radius, QColor colour,
          double alpha) {
  // The glow fades quickly at first: an alpha of 0.22 at the centre is 0.077 at half the radius
  // and 0 at its edge.
  QRadialGradient g(centre, radius);
  g.setColorAt(0, shell::withAlpha(colour, alpha));
  g.setColorAt(0.5, shell::withAlpha(colour, alpha * 0.35));
  g.setColorAt(1, shell::withAlpha(colour, 0));
  p.fillRect(box, g);
}

}  // namespace

TvHomeContentBackdrop::TvHomeContentBackdrop(QQuickItem* parent) : QQuickPaintedItem(parent) {
  // Opaque painting relies on the base fill covering the whole item.
  setOpaquePainting(true);
  setAcceptedMouseButtons(Qt::NoButton);
}

void TvHomeContentBackdrop::paintBackdrop(QPainter& p, const QSizeF& size) {
  const QRectF box(QPointF(0, 0), size);
  if (box.isEmpty()) return;
  // Radii follow the longer side: at 1920 by 1080 the first glow reaches 864.
  const double side = std::max(size.width(), size.height());
  p.fillRect(box, QColor(0x07, 0x0C, 0x16));
  QLinearGradient diagonal(box.topLeft(), box.bottomRight());
  diagonal.setColorAt(0, QColor(0x1E, 0x12, 0x48));
  diagonal.setColorAt(0.55, QColor(0x0C, 0x14, 0x28));
  diagonal.setColorAt(1, QColor(0x18, 0x08, 0x18));
  p.fillRect(box, diagonal);
  glow(p, box, {size.width() * 0.12, size.height() * 0.1}, 0.45 * side, QColor(0x38, 0xA8, 0xF8),
       0.22);
  glow(p, box, {size.width() * 0.95, size.height() * 0.45}, 0.4 * side, QColor(0x8B, 0x5C, 0xF6),
       0.18);
  // The centre lies below the bottom edge, so only the glow's upper part shows.
  glow(p, box, {size.width() * 0.5, size.height() * 1.05}, 0.35 * side, QColor(0xEF, 0x44, 0x44),
       0.08);
}

void TvHomeContentBackdrop::paint(QPainter* painter) {
  painter->setRenderHint(QPainter::Antialiasing);
  paintBackdrop(*painter, size());
}

}  // namespace tarvio::home
