/*
 * Paints one radio icon as a Qt Quick item. A new kind or colour is stored, signalled and followed
 * by a repaint request; the paint step then hands both to drawRadioIcon.
 */
#include "radio/radio_bar_icon.h"

#include <QPainter>

#include "radio/radio_icon_shapes.h"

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
  // Centring comes before scaling, so the offset is in item units: at 48 by 24 the side is 24 and
  // drawing starts at x = 12.
  p.translate((width() - side) / 2, (height() - side) / 2);
  p.scale(side / 24, side / 24);
  drawRadioIcon(p, m_kind, m_color);
}

}  // namespace tarvio::radio
