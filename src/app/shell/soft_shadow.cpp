/*
 * Draws a rounded box into an off-screen picture, blurs it and paints the result over the item.
 * Each setter ignores an unchanged value and otherwise goes through changeLook, which announces
 * the change and schedules a repaint.
 */
#include "shell/soft_shadow.h"

#include <QPainter>
#include <QQuickWindow>

#include "shell/soft_blur.h"

namespace tarvio::shell {

SoftShadow::SoftShadow(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAcceptedMouseButtons(Qt::NoButton);
}

void SoftShadow::changeLook() {
  emit lookChanged();
  update();
}

void SoftShadow::setColor(const QColor& c) {
  if (c == m_color) return;
  m_color = c;
  changeLook();
}

void SoftShadow::setCornerRadius(double r) {
  if (r == m_corner) return;
  m_corner = r;
  changeLook();
}

void SoftShadow::setBlur(double b) {
  if (b == m_blur) return;
  m_blur = b;
  changeLook();
}

void SoftShadow::setSpread(double s) {
  if (s == m_spread) return;
  m_spread = s;
  changeLook();
}

void SoftShadow::paint(QPainter* painter) {
  const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
  const QSize pixels = (QSizeF(width(), height()) * dpr).toSize();
  if (pixels.isEmpty()) return;
  QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    // The inner scope ends this painter before the blur reads the picture.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(dpr, dpr);
    // The item is expected to exceed its card by reach(). With blur 12 and spread 4, a card 100
    // wide needs an item 156 wide; the inset of 24 leaves a box of 108, the card plus the spread
    // on both sides.
    const double inset = 2 * m_blur;
    const QRectF box(inset, inset, width() - 2 * inset, height() - 2 * inset);
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    p.drawRoundedRect(box, m_corner + m_spread, m_corner + m_spread);
  }
  image = softBlur(image, sigmaOfBlurRadius(m_blur) * dpr);
  // Set only now, because the drawing above scaled itself; it brings the picture back to the
  // item's logical size.
  image.setDevicePixelRatio(dpr);
  painter->drawImage(QPointF(0, 0), image);
}

}  // namespace tarvio::shell
