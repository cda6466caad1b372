#include "radio/radio_bar_icon.h"

#include <cmath>
#include <numbers>

#include <QPainter>
#include <QPainterPath>

namespace tarvio::radio {

RadioBarIcon::RadioBarIcon(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  setAcceptedMouseButtons(Qt::NoButton);
}

void RadioBarIcon::setKind(const QString& kind) {
  if (kind == m_kind) return;
  m_kind = kind;
  emit kindChanged();
  update();
}

void RadioBarIcon::setColor(const QColor& color) {
  if (color == m_color) return;
  m_color = color;
  emit colorChanged();
  update();
}

void RadioBarIcon::paint(QPainter* painter) {
  const double side = std::min(width(), height());
  if (side <= 0) return;
  QPainter& p = *painter;
  p.setRenderHint(QPainter::Antialiasing, true);
  p.translate((width() - side) / 2, (height() - side) / 2);
  p.scale(side / 24, side / 24);
  const QPen line(m_color, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(line);
  p.setBrush(Qt::NoBrush);
  const QString& k = m_kind;
  if (k == QLatin1String("equalizer")) {
    for (const auto& [x, top] : {std::pair{6.0, 10.0}, {10.0, 5.0}, {14.0, 8.0}, {18.0, 12.0}}) {
      p.drawLine(QPointF(x, 20), QPointF(x, top));
    }
  } else if (k == QLatin1String("waves")) {
    for (const double y : {8.0, 12.0, 16.0}) {
      QPainterPath wave(QPointF(3, y));
      wave.cubicTo(6, y - 3, 9, y - 3, 12, y);
      wave.cubicTo(15, y + 3, 18, y + 3, 21, y);
      p.drawPath(wave);
    }
  } else if (k == QLatin1String("radio_checked")) {
    p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
    p.setBrush(m_color);
    p.drawEllipse(QPointF(12, 12), 4, 4);
  } else if (k == QLatin1String("disc")) {
    p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
    p.drawEllipse(QPointF(12, 12), 2.5, 2.5);
  } else if (k == QLatin1String("sparkles")) {
    for (const auto& [cx, cy, r] :
         {std::tuple{10.0, 12.0, 6.0}, {18.0, 6.0, 3.0}, {18.0, 18.0, 2.5}}) {
      QPainterPath star(QPointF(cx, cy - r));
      star.quadTo(cx, cy, cx + r, cy);
      star.quadTo(cx, cy, cx, cy + r);
      star.quadTo(cx, cy, cx - r, cy);
      star.quadTo(cx, cy, cx, cy - r);
      p.setBrush(m_color);
      p.drawPath(star);
    }
  } else if (k == QLatin1String("blur")) {
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 4; ++row) {
      for (int col = 0; col < 4; ++col) {
        const double edge = (row == 0 || row == 3 || col == 0 || col == 3) ? 1.0 : 1.8;
        p.setBrush(m_color);
        p.drawEllipse(QPointF(6 + 4 * col, 6 + 4 * row), edge, edge);
      }
    }
  } else if (k == QLatin1String("ring")) {
    p.setPen(QPen(m_color, 2.6));
    p.drawEllipse(QPointF(12, 12), 7.5, 7.5);
  } else if (k == QLatin1String("bolt")) {
    QPainterPath bolt(QPointF(13, 2.5));
    bolt.lineTo(5.5, 13.5);
    bolt.lineTo(11.5, 13.5);
    bolt.lineTo(10.5, 21.5);
    bolt.lineTo(18.5, 10);
    bolt.lineTo(12.5, 10);
    bolt.closeSubpath();
    p.setBrush(m_color);
    p.drawPath(bolt);
  } else if (k == QLatin1String("tune")) {
    for (const auto& [y, knob] : {std::pair{6.0, 16.0}, {12.0, 8.0}, {18.0, 14.0}}) {
      p.drawLine(QPointF(3, y), QPointF(21, y));
      p.setBrush(m_color);
      p.drawEllipse(QPointF(knob, y), 2.2, 2.2);
      p.setBrush(Qt::NoBrush);
    }
  } else if (k == QLatin1String("fullscreen")) {
    for (const auto& [x, y, dx, dy] : {std::tuple{4.0, 4.0, 1.0, 1.0},
                                       {20.0, 4.0, -1.0, 1.0},
                                       {4.0, 20.0, 1.0, -1.0},
                                       {20.0, 20.0, -1.0, -1.0}}) {
      QPainterPath corner(QPointF(x, y + 5 * dy));
      corner.lineTo(x, y);
      corner.lineTo(x + 5 * dx, y);
      p.drawPath(corner);
    }
  } else if (k == QLatin1String("play")) {
    QPainterPath play(QPointF(8, 5));
    play.lineTo(19, 12);
    play.lineTo(8, 19);
    play.closeSubpath();
    p.setBrush(m_color);
    p.drawPath(play);
  } else if (k == QLatin1String("pause")) {
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    p.drawRoundedRect(QRectF(6.5, 5, 4, 14), 1, 1);
    p.drawRoundedRect(QRectF(13.5, 5, 4, 14), 1, 1);
  } else if (k == QLatin1String("stop")) {
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    p.drawRoundedRect(QRectF(6, 6, 12, 12), 1.5, 1.5);
  } else if (k == QLatin1String("close")) {
    p.drawLine(QPointF(6, 6), QPointF(18, 18));
    p.drawLine(QPointF(18, 6), QPointF(6, 18));
  } else if (k == QLatin1String("back")) {
    p.drawLine(QPointF(19, 12), QPointF(5, 12));
    QPainterPath head(QPointF(11, 6));
    head.lineTo(5, 12);
    head.lineTo(11, 18);
    p.drawPath(head);
  } else if (k == QLatin1String("heart") || k == QLatin1String("heart_outline")) {
    QPainterPath heart(QPointF(12, 20));
    heart.cubicTo(4, 14.5, 2.5, 10.5, 3.5, 7.5);
    heart.cubicTo(4.8, 3.8, 10, 3.5, 12, 7.5);
    heart.cubicTo(14, 3.5, 19.2, 3.8, 20.5, 7.5);
    heart.cubicTo(21.5, 10.5, 20, 14.5, 12, 20);
    if (k == QLatin1String("heart")) p.setBrush(m_color);
    p.drawPath(heart);
  } else if (k == QLatin1String("palette")) {
    p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
    p.setBrush(m_color);
    for (const auto& [x, y] : {std::pair{8.5, 10.0}, {12.0, 7.5}, {15.5, 10.0}}) {
      p.drawEllipse(QPointF(x, y), 1.3, 1.3);
    }
  } else if (k == QLatin1String("sort")) {
    for (const auto& [y, length] : {std::pair{7.0, 16.0}, {12.0, 11.0}, {17.0, 6.0}}) {
      p.drawLine(QPointF(4, y), QPointF(4 + length, y));
    }
  } else if (k == QLatin1String("refresh")) {
    QPainterPath arc;
    arc.arcMoveTo(QRectF(4.5, 4.5, 15, 15), 60);
    arc.arcTo(QRectF(4.5, 4.5, 15, 15), 60, 300);
    p.drawPath(arc);
    QPainterPath head(QPointF(15.5, 2.5));
    head.lineTo(16, 6.2);
    head.lineTo(12.3, 6.8);
    p.drawPath(head);
  } else if (k == QLatin1String("radio")) {
    p.drawRoundedRect(QRectF(3, 8, 18, 12.5), 2, 2);
    p.drawLine(QPointF(7, 8), QPointF(17, 3.5));
    p.drawEllipse(QPointF(15.5, 14.25), 2.8, 2.8);
    p.drawLine(QPointF(6.5, 12), QPointF(10.5, 12));
    p.drawLine(QPointF(6.5, 16.5), QPointF(10.5, 16.5));
  }
}

}  // namespace tarvio::radio
