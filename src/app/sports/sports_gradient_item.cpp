/*
 * Paints a rounded, optionally bordered box with a linear gradient. The setters share one path: an
 * unchanged value returns early, a new one is stored and then announced through changed(), which
 * also schedules the repaint. paint() reads the stored values afresh, so colours and stops may be
 * set in either order.
 */
#include "sports/sports_gradient_item.h"

#include <algorithm>

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace tarvio::sports {

SportsGradientItem::SportsGradientItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
}

void SportsGradientItem::changed() {
  // One signal serves all the properties, so setters store the value first and listeners read the
  // new one.
  emit lookChanged();
  update();
}

void SportsGradientItem::setFrom(const QColor& c) {
  if (c == m_from) return;
  m_from = c;
  changed();
}

void SportsGradientItem::setTo(const QColor& c) {
  if (c == m_to) return;
  m_to = c;
  changed();
}

void SportsGradientItem::setVertical(bool vertical) {
  if (vertical == m_vertical) return;
  m_vertical = vertical;
  changed();
}

void SportsGradientItem::setRadius(double r) {
  // The comparison is relative, so from a radius of 0 any other value counts as a change.
  if (qFuzzyCompare(r, m_radius)) return;
  m_radius = r;
  changed();
}

void SportsGradientItem::setBorderColor(const QColor& c) {
  if (c == m_borderColor) return;
  m_borderColor = c;
  changed();
}

void SportsGradientItem::setBorderWidth(double w) {
  if (qFuzzyCompare(w, m_borderWidth)) return;
  m_borderWidth = w;
  changed();
}

void SportsGradientItem::setColors(const QList<QColor>& colors) {
  if (colors == m_colors) return;
  m_colors = colors;
  changed();
}

void SportsGradientItem::setStops(const QList<double>& stops) {
  if (stops == m_stops) return;
  m_stops = stops;
  changed();
}

void SportsGradientItem::paint(QPainter* painter) {
  const QRectF box = boundingRect();
  if (box.isEmpty()) return;
  // A pen draws centred on the outline, so half its width would fall outside the item: a border of
  // 4 moves the shape in by 2.
  const double inset = m_borderWidth > 0 ? m_borderWidth / 2 : 0;
  const QRectF shape = box.adjusted(inset, inset, -inset, -inset);
  QLinearGradient fill(box.topLeft(), m_vertical ? box.bottomLeft() : box.bottomRight());
  if (m_colors.size() >= 2) {
    const bool stopsGiven = m_stops.size() == m_colors.size();
    for (qsizetype i = 0; i < m_colors.size(); ++i) {
      // Stops count only when there is one per colour; otherwise three colours land at 0, 0.5 and
      // 1. At least two colours are present, so the divisor is never zero.
      const double at = stopsGiven ? m_stops[i] : double(i) / double(m_colors.size() - 1);
      // QGradient ignores positions outside 0 to 1, so without the clamp such a colour would be
      // lost.
      fill.setColorAt(std::clamp(at, 0.0, 1.0), m_colors[i]);
    }
  } else {
    fill.setColorAt(0, m_from);
    fill.setColorAt(1, m_to);
  }
  painter->setRenderHint(QPainter::Antialiasing);
  if (m_borderWidth > 0 && m_borderColor.alpha() > 0) {
    painter->setPen(QPen(m_borderColor, m_borderWidth));
  } else {
    painter->setPen(Qt::NoPen);
  }
  painter->setBrush(fill);
  painter->drawRoundedRect(shape, m_radius, m_radius);
}

}  // namespace tarvio::sports
