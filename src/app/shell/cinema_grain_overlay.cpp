/*
 * Hands the item's size and opacity to the grain painter and counts each paint.
 */
#include "shell/cinema_grain_overlay.h"

#include <QPainter>

#include "shell/cinema_grain_painter.h"

namespace tarvio::shell {

CinemaGrainOverlay::CinemaGrainOverlay(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAcceptedMouseButtons(Qt::NoButton);
  setAcceptHoverEvents(false);
}

void CinemaGrainOverlay::setGrainOpacity(double opacity) {
  // An equal value stops here, which spares a repaint and ends binding loops.
  if (opacity == m_opacity) return;
  m_opacity = opacity;
  emit grainOpacityChanged();
  // The opacity is part of the painted texture, so a new one needs a repaint.
  update();
}

void CinemaGrainOverlay::paint(QPainter* painter) {
  CinemaGrainPainter::paint(*painter, QSizeF(width(), height()), m_opacity);
  ++m_paints;
  emit painted();
}

}  // namespace tarvio::shell
