#include "ui/controls/tv_focus_ring_item.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPainterPath>

namespace tarvio::ui {

TvFocusRingItem::TvFocusRingItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  setZ(1000);
}

void TvFocusRingItem::setLook(const TvFocusLook& look, const QColor& colour) {
  if (look == m_look && colour == m_colour) return;
  m_look = look;
  m_colour = colour;
  update();
}

void TvFocusRingItem::setAmount(qreal amount) {
  if (amount == m_amount) return;
  m_amount = amount;
  update();
}

void TvFocusRingItem::paint(QPainter* painter) {
  if (m_amount <= 0 || !m_colour.isValid()) return;
  const QRectF box(kMargin, kMargin, width() - 2 * kMargin, height() - 2 * kMargin);
  if (box.width() <= 0 || box.height() <= 0) return;
  painter->setRenderHint(QPainter::Antialiasing);
  const double radius = m_look.cornerRadius;

  QPainterPath inside;
  inside.addRoundedRect(box, radius, radius);
  if (m_look.shadowAlpha > 0) {
    // A box shadow grown by the spread and blurred: a Gaussian edge (sigma = blur / 2) centred
    // on the grown outline, in 1 px bands that tile exactly (no antialiasing, so no seams); never
    // over the content.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    const double sigma = std::max(1.0, m_look.shadowBlur / 2);
    const int reach = static_cast<int>(std::ceil(m_look.shadowSpread + m_look.shadowBlur));
    QPainterPath inner = inside;
    for (int d = 0; d < reach; ++d) {
      const double out = d + 1;
      QPainterPath outer;
      outer.addRoundedRect(box.adjusted(-out, -out, out, out), radius + out, radius + out);
      const double edge = (d + 0.5 - m_look.shadowSpread) / (sigma * std::sqrt(2.0));
      const double strength = 0.5 * std::erfc(edge);
      QColor colour = m_colour;
      colour.setAlphaF(
          static_cast<float>(m_colour.alphaF() * m_look.shadowAlpha * strength * m_amount));
      painter->fillPath(outer.subtracted(inner), colour);
      inner = outer;
    }
    painter->restore();
  }
  const double border = m_look.borderWidth * m_amount;
  if (border <= 0) return;
  QPainterPath ring = inside;
  const double innerRadius = std::max(0.0, radius - border);
  QPainterPath hole;
  hole.addRoundedRect(box.adjusted(border, border, -border, -border), innerRadius, innerRadius);
  ring = ring.subtracted(hole);
  painter->fillPath(ring, m_colour);
}

}  // namespace tarvio::ui
