#include "ui/controls/tv_focus_ring_item.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPainterPath>

namespace tarvio::ui {

TvFocusRingItem::TvFocusRingItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  setZ(1000);
  setOpacity(0);
  setVisible(false);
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
  // The fade is the item's opacity over one picture painted at full strength: a repaint a frame
  // while a ring fades would cost the whole glow on every frame of a walk along a lane. A hidden
  // ring has no picture at all.
  setOpacity(amount);
  setVisible(amount > 0);
}

void TvFocusRingItem::paint(QPainter* painter) {
  if (!m_colour.isValid()) return;
  const QRectF box(kMargin, kMargin, width() - 2 * kMargin, height() - 2 * kMargin);
  if (box.width() <= 0 || box.height() <= 0) return;
  const double radius = m_look.cornerRadius;
  const auto rounded = [&](double grow) {
    QPainterPath path;
    path.addRoundedRect(box.adjusted(-grow, -grow, grow, grow), radius + grow, radius + grow);
    return path;
  };

  if (m_look.shadowAlpha > 0) {
    // A box shadow grown by the spread and blurred: a Gaussian edge (sigma = blur / 2) centred
    // on the grown outline, in 1 px bands that tile exactly (no antialiasing, so no seams): each
    // band's outline filled from the outside in, replacing what the wider one left, and the
    // content's box cleared last, so the glow never lies over the content.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    const double sigma = std::max(1.0, m_look.shadowBlur / 2);
    const int reach = static_cast<int>(std::ceil(m_look.shadowSpread + m_look.shadowBlur));
    for (int d = reach - 1; d >= 0; --d) {
      const double edge = (d + 0.5 - m_look.shadowSpread) / (sigma * std::sqrt(2.0));
      const double strength = 0.5 * std::erfc(edge);
      QColor colour = m_colour;
      colour.setAlphaF(static_cast<float>(m_colour.alphaF() * m_look.shadowAlpha * strength));
      painter->fillPath(rounded(d + 1), colour);
    }
    painter->fillPath(rounded(0), Qt::transparent);
    painter->restore();
  }
  const double border = m_look.borderWidth;
  if (border <= 0) return;
  painter->setRenderHint(QPainter::Antialiasing);
  // The ring between the box and its inset outline, by the odd-even rule.
  QPainterPath ring = rounded(0);
  ring.addRoundedRect(box.adjusted(border, border, -border, -border),
                      std::max(0.0, radius - border), std::max(0.0, radius - border));
  ring.setFillRule(Qt::OddEvenFill);
  painter->fillPath(ring, m_colour);
}

}  // namespace tarvio::ui
