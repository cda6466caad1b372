/*
 * Strokes gather in a transparent premultiplied image at device resolution, and finish() puts that
 * image on the painter once. stroke() scales its points and width by m_scale and blends each
 * covered pixel over earlier strokes, so the order of calls is the stacking order. The destructor
 * calls finish(), so the painter must still be usable when the layer goes out of scope.
 */
#include "radio/visualizer/graph_stroke_layer.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QTransform>

namespace tarvio::radio {

namespace {

// Each channel of a premultiplied pixel times a / 255, rounded.
inline QRgb byteMul(QRgb x, QRgb a) {
  QRgb t = (x & 0xff00ff) * a;
  // Adding the product's own high byte and 128 makes the shift by 8 a rounded division by 255:
  // 65025 + 254 + 128 = 65407, and 65407 >> 8 is 255.
  t = ((t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
  x = ((x >> 8) & 0xff00ff) * a;
  x = (x + ((x >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
  return x | t;
}

// Source-over of a premultiplied colour at a coverage of 0..255.
inline void blendOver(QRgb& dst, QRgb src, QRgb coverage) {
  const QRgb s = byteMul(src, coverage);
  dst = s + byteMul(dst, 255 - static_cast<QRgb>(qAlpha(s)));
}

}  // namespace

GraphStrokeLayer::GraphStrokeLayer(QPainter& painter, QSizeF size)
    : m_painter(painter), m_size(size) {
  const QTransform t = painter.deviceTransform();
  // The determinant is the area factor, so its root is the length factor: a uniform scale of 2
  // gives 4, then 2.
  m_scale = std::max(1.0, std::sqrt(std::abs(t.m11() * t.m22() - t.m12() * t.m21())));
  const int w = std::max(1, static_cast<int>(std::ceil(size.width() * m_scale)));
  const int h = std::max(1, static_cast<int>(std::ceil(size.height() * m_scale)));
  m_image = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
  m_image.fill(Qt::transparent);
}

GraphStrokeLayer::~GraphStrokeLayer() { finish(); }

void GraphStrokeLayer::stroke(const QPolygonF& points, const QColor& colour, double width) {
  if (m_finished || points.size() < 2 || !(width > 0) || colour.alpha() == 0) return;
  const QRgb src = qPremultiply(colour.rgba());
  const double half = width * m_scale / 2;
  const int rows = m_image.height();
  const auto at = [&](qsizetype i) { return points[i] * m_scale; };
  qsizetype segment = 0;
  for (int column = 0; column < m_image.width(); ++column) {
    const double x = column + 0.5;
    if (x < at(0).x()) continue;
    // The segment only moves forward, which is why x must rise along the points.
    while (segment + 1 < points.size() && at(segment + 1).x() < x) {
      if (at(segment + 1).x() < at(segment).x()) return;
      ++segment;
    }
    if (segment + 1 >= points.size()) break;
    const QPointF a = at(segment);
    const QPointF b = at(segment + 1);
    const double dx = b.x() - a.x();
    const double slope = dx > 0 ? (b.y() - a.y()) / dx : 0;
    const double y = a.y() + slope * (x - a.x());
    // Across the line the width holds; down a column it is longer by the slope.
    const double reach = half * std::sqrt(1 + slope * slope);
    const double top = y - reach;
    const double bottom = y + reach;
    const int first = std::max(0, static_cast<int>(std::floor(top)));
    const int last = std::min(rows - 1, static_cast<int>(std::ceil(bottom)) - 1);
    for (int row = first; row <= last; ++row) {
      // Overlap of this pixel row with the band: a band from 2.25 to 3.5 covers row 2 by 0.75 and
      // row 3 by 0.5.
      const double cover = std::min(row + 1.0, bottom) - std::max(static_cast<double>(row), top);
      const auto coverage = static_cast<QRgb>(std::lround(std::clamp(cover, 0.0, 1.0) * 255));
      if (coverage == 0) continue;
      blendOver(reinterpret_cast<QRgb*>(m_image.scanLine(row))[column], src, coverage);
      m_empty = false;
    }
  }
}

void GraphStrokeLayer::finish() {
  if (m_finished) return;
  m_finished = true;
  if (m_empty) return;
  m_painter.drawImage(QRectF(QPointF(0, 0), m_size), m_image, QRectF(m_image.rect()));
}

}  // namespace tarvio::radio
