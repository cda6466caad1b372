/*
 * Draws the brand mark over the whole item; either side changing announces the glow again.
 */
#include "shell/brand_logo_glyph.h"

#include <algorithm>

#include "shell/brand_logo_painter.h"

namespace tarvio::shell {

BrandLogoGlyph::BrandLogoGlyph(QQuickItem* parent) : QQuickPaintedItem(parent) {
  connect(this, &QQuickItem::widthChanged, this, &BrandLogoGlyph::glowChanged);
  connect(this, &QQuickItem::heightChanged, this, &BrandLogoGlyph::glowChanged);
}

bool BrandLogoGlyph::glow() const {
  // The shorter side decides: 200 by 63 stays plain, 200 by 64 glows.
  return std::min(width(), height()) >= BrandLogoPainter::kGlowFrom;
}

void BrandLogoGlyph::paint(QPainter* painter) {
  BrandLogoPainter::paint(*painter, QRectF(0, 0, width(), height()), glow());
}

}  // namespace tarvio::shell
