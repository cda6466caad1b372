/*
 * Paints a focus ring as stepped glow bands and then a sharp stroke, from one radius and two
 * colours held by value. The factories choose these: radius 10 for lists, 6 for grids, while the
 * cosmic flag changes only the colours. Painting changes none of the three, so comparing them is
 * enough to decide on a repaint.
 */
#include "ui/focus/tv_focus_ring_painter.h"

#include <cmath>

#include <QPainterPath>

namespace tarvio::ui {
namespace {

constexpr QRgb kCool = 0xFFF0F6FF;
constexpr QRgb kCoolGlow = 0x555DAEFF;
constexpr QRgb kAmber = 0xFFF5A623;

QColor amberGlow() {
  QColor glow = QColor::fromRgba(kAmber);
  glow.setAlphaF(0.42F);
  return glow;
}

}  // namespace

TvFocusRingPainter TvFocusRingPainter::list() {
  return {10, QColor::fromRgba(kCool), QColor::fromRgba(kCoolGlow)};
}

TvFocusRingPainter TvFocusRingPainter::grid() {
  return {6, QColor::fromRgba(kCool), QColor::fromRgba(kCoolGlow)};
}

TvFocusRingPainter TvFocusRingPainter::listFor(bool cosmicScaffold) {
  return cosmicScaffold ? TvFocusRingPainter(10, QColor::fromRgba(kAmber), amberGlow()) : list();
}

TvFocusRingPainter TvFocusRingPainter::gridFor(bool cosmicScaffold) {
  return cosmicScaffold ? TvFocusRingPainter(6, QColor::fromRgba(kAmber), amberGlow()) : grid();
}

void TvFocusRingPainter::paint(QPainter& painter, const QSizeF& size) const {
  if (size.width() <= 0 || size.height() <= 0) return;
  const QRectF ring(1, 1, size.width() - 2, size.height() - 2);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::NoBrush);
  // The glow: a 4 px stroke blurred outwards (sigma 6), in 1 px bands that tile exactly; none
  // inside the ring.
  constexpr double kSigma = 6;
  // Smoothed band edges would blend with their neighbours and show as seams, so smoothing stays
  // off until the stroke.
  painter.setRenderHint(QPainter::Antialiasing, false);
  QPainterPath inner;
  inner.addRoundedRect(ring.adjusted(-1, -1, 1, 1), m_radius + 1, m_radius + 1);
  for (int d = 0; d < 3 * static_cast<int>(kSigma); ++d) {
    const double out = d + 2;
    QPainterPath outer;
    outer.addRoundedRect(ring.adjusted(-out, -out, out, out), m_radius + out, m_radius + out);
    // Band d lies d + 1 to d + 2 px outside the ring line, the first one touching the stroke's
    // outer edge. It has the full glow alpha at d = 0 and about 0.61 of it at d = 6; the last
    // band, d = 17, ends 18 px beyond the item's bounds, so a clip to the item cuts the glow.
    const double fade = std::exp(-(d * d) / (2 * kSigma * kSigma));
    QColor colour = m_glowColor;
    colour.setAlphaF(static_cast<float>(m_glowColor.alphaF() * fade));
    painter.fillPath(outer.subtracted(inner), colour);
    inner = outer;
  }
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(m_color, 2));
  painter.drawRoundedRect(ring, m_radius, m_radius);
  painter.restore();
}

bool TvFocusRingPainter::shouldRepaint(const TvFocusRingPainter& old) const {
  return old.m_radius != m_radius || old.m_color != m_color || old.m_glowColor != m_glowColor;
}

}  // namespace tarvio::ui
