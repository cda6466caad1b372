/*
 * Ties the mark's implicit width and glow to the item's height, and paints it into the size the
 * item really has.
 */
#include "shell/saturn_brand_emblem.h"

#include "shell/saturn_brand_painter.h"

namespace tarvio::shell {

SaturnBrandEmblem::SaturnBrandEmblem(QQuickItem* parent) : QQuickPaintedItem(parent) {
  connect(this, &QQuickItem::heightChanged, this, &SaturnBrandEmblem::followHeight);
  // The starting height sends no heightChanged, so the first values are set here.
  followHeight();
}

bool SaturnBrandEmblem::glow() const { return m_glow; }

void SaturnBrandEmblem::followHeight() {
  setImplicitWidth(SaturnBrandPainter::kWidthPerHeight * height());
  const bool glow = height() >= SaturnBrandPainter::kGlowFrom;
  if (glow == m_glow) return;
  m_glow = glow;
  emit glowChanged();
}

void SaturnBrandEmblem::paint(QPainter* painter) {
  SaturnBrandPainter::paint(*painter, QRectF(0, 0, width(), height()), m_glow);
}

}  // namespace tarvio::shell
