/*
 * Draws small line icons by name in a single colour. The setters store the name and the colour and
 * ask for a repaint; paint then calls the static draw, which needs no item and works on another
 * painter too. Coordinates are fractions of a unit square multiplied by the side, so the shapes
 * keep their proportions at different sizes.
 */
#include "home/home_nav_icon.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QPainter>
#include <QPainterPath>

namespace tarvio::home {

HomeNavIcon::HomeNavIcon(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAcceptedMouseButtons(Qt::NoButton);
}

void HomeNavIcon::setKind(const QString& kind) {
  if (kind == m_kind) return;
  m_kind = kind;
  emit iconChanged();
  update();
}

void HomeNavIcon::setColor(const QColor& color) {
  if (color == m_color) return;
  m_color = color;
  emit iconChanged();
  update();
}

void HomeNavIcon::draw(QPainter& p, const QString& kind, double s, const QColor& color) {
  constexpr double kPi = std::numbers::pi;
  // A twelfth of the side, but at least 1.5 so small icons stay visible: side 48 gives 4, side 12
  // gives 1.5 instead of 1.
  QPen pen(color, std::max(1.5, s / 12));
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  const auto at = [s](double x, double y) { return QPointF(x * s, y * s); };
  const auto box = [s](double x, double y, double w, double h) {
    return QRectF(x * s, y * s, w * s, h * s);
  };
  const auto disc = [&](double x, double y, double r) {
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(at(x, y), r * s, r * s);
    p.setBrush(Qt::NoBrush);
    // Puts the outline pen back, so shapes drawn after a disc are hollow again.
    p.setPen(pen);
  };
  if (kind == QLatin1String("liveTv") || kind == QLatin1String("tvSet")) {
    p.drawRoundedRect(box(0.1, 0.26, 0.8, 0.56), 0.1 * s, 0.1 * s);
    p.drawPolyline(QPolygonF({at(0.36, 0.1), at(0.5, 0.24), at(0.64, 0.1)}));
    if (kind == QLatin1String("liveTv")) {
      disc(0.5, 0.54, 0.09);
    } else {
      p.drawLine(at(0.34, 0.92), at(0.66, 0.92));
    }
  } else if (kind == QLatin1String("movie")) {
    p.drawRoundedRect(box(0.14, 0.14, 0.72, 0.72), 0.1 * s, 0.1 * s);
    p.drawLine(at(0.32, 0.14), at(0.32, 0.86));
    p.drawLine(at(0.68, 0.14), at(0.68, 0.86));
    p.drawLine(at(0.14, 0.5), at(0.86, 0.5));
  } else if (kind == QLatin1String("radio")) {
    p.drawRoundedRect(box(0.1, 0.34, 0.8, 0.52), 0.1 * s, 0.1 * s);
    p.drawLine(at(0.24, 0.32), at(0.74, 0.12));
    p.drawEllipse(at(0.34, 0.6), 0.11 * s, 0.11 * s);
    p.drawLine(at(0.58, 0.52), at(0.76, 0.52));
    p.drawLine(at(0.58, 0.66), at(0.76, 0.66));
  } else if (kind == QLatin1String("replay")) {
    // drawArc counts in sixteenths of a degree, with negative spans running clockwise. From 135
    // degrees, at the upper left, the arc sweeps 300 and leaves a gap of 60 on the left.
    p.drawArc(box(0.16, 0.18, 0.68, 0.68), 135 * 16, -300 * 16);
    p.drawPolyline(QPolygonF({at(0.12, 0.2), at(0.24, 0.32), at(0.38, 0.2)}));
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(QPolygonF({at(0.44, 0.4), at(0.62, 0.52), at(0.44, 0.64)}));
  } else if (kind == QLatin1String("soccerBall")) {
    p.drawEllipse(at(0.5, 0.5), 0.38 * s, 0.38 * s);
    QPolygonF patch;
    for (int i = 0; i < 5; ++i) {
      // Starts at the top, as y grows downwards, and goes clockwise in steps of 72 degrees.
      const double a = -kPi / 2 + i * 2 * kPi / 5;
      const QPointF inner = at(0.5 + 0.14 * std::cos(a), 0.5 + 0.14 * std::sin(a));
      patch << inner;
      p.drawLine(inner, at(0.5 + 0.38 * std::cos(a), 0.5 + 0.38 * std::sin(a)));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // Drawn after the seams, so it covers their inner ends.
    p.drawPolygon(patch);
  }
  p.restore();
}

void HomeNavIcon::paint(QPainter* painter) {
  // The shorter side keeps the icon square: an item of 40 by 24 gets a 24 by 24 icon at its top
  // left.
  draw(*painter, m_kind, std::min(width(), height()), m_color);
}

}  // namespace tarvio::home
