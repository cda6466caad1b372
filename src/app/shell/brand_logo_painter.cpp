/*
 * Builds a T-shaped path and paints it in layers: an optional blurred halo, a gradient body, a
 * thin rim and a fading shine. All shapes are given in design units, and the painter's transform
 * fits them to the box. Only the halo leaves that space, because it is blurred as an image sized
 * in device pixels and then drawn back into design units.
 */
#include "shell/brand_logo_painter.h"

#include <algorithm>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>

#include "shell/soft_blur.h"

namespace tarvio::shell {

// The sizes follow the extent: 296 by 282 gives a bar 76.14 high, a stem 106.56 wide and corners
// of 14.1. The stem starts halfway down the bar, which hides its rounded top, and uniting the two
// leaves a single outline, so the rim shows no seam where they meet.
QPainterPath BrandLogoPainter::glyph(const QRectF& extent) {
  const double w = extent.width();
  const double h = extent.height();
  const double bar = 0.27 * h;
  const double stem = 0.36 * w;
  const double corner = 0.05 * std::min(w, h);
  QPainterPath top;
  top.addRoundedRect(QRectF(extent.left(), extent.top(), w, bar), corner, corner);
  QPainterPath down;
  down.addRoundedRect(
      QRectF(extent.left() + (w - stem) / 2, extent.top() + bar * 0.5, stem, h - bar * 0.5), corner,
      corner);
  return top.united(down);
}

void BrandLogoPainter::paint(QPainter& painter, const QRectF& box, bool glow) {
  const double side = std::min(box.width(), box.height());
  // Returns before the save, so save and restore stay paired.
  if (side <= 0) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(box.center());
  painter.scale(side / 512.0, side / 512.0);
  // The design square around its centre; the glyph at 78 % about the point (256, 248).
  painter.translate(-256, -256);
  // Undoes the shift above for the inner scaling, so the design point (256, 248) lands exactly on
  // the box's centre.
  painter.translate(256, 256);
  painter.scale(0.78, 0.78);
  painter.translate(-256, -248);

  const QRectF outerBox(108, 118, 296, 282);
  const QPainterPath outer = glyph(outerBox);
  if (glow) {
    // The glyph's soft blue halo (sigma 14 design units), blurred at the device's resolution.
    const double toDevice =
        side / 512.0 * 0.78 * (painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
    // The margin of 48 units exceeds three sigmas (42), so the blur fades out before the image's
    // edge.
    const QRectF haloBox = outerBox.adjusted(-48, -48, 48, 48);
    // A side of 512 at pixel ratio 1 gives a factor of 0.78, so the 392 by 378 halo box becomes
    // 306 by 295 pixels.
    QImage halo((haloBox.size() * toDevice).toSize(), QImage::Format_ARGB32_Premultiplied);
    if (!halo.isNull()) {
      halo.fill(Qt::transparent);
      QPainter hp(&halo);
      hp.setRenderHint(QPainter::Antialiasing);
      hp.scale(toDevice, toDevice);
      hp.translate(-haloBox.topLeft());
      QColor blue(0x5E, 0xC8, 0xFF);
      blue.setAlphaF(0.45);
      hp.fillPath(outer, blue);
      // The painter must let go of the image before the blur reads it.
      hp.end();
      painter.drawImage(haloBox, softBlur(halo, 14 * toDevice));
    }
  }
  QLinearGradient body(outerBox.topLeft(), outerBox.bottomRight());
  body.setColorAt(0, QColor(0x8F, 0xE8, 0xFF));
  body.setColorAt(0.35, QColor(0x5E, 0xC8, 0xFF));
  body.setColorAt(0.7, QColor(0x2B, 0x7F, 0xFF));
  body.setColorAt(1, QColor(0x0E, 0x4F, 0xBF));
  painter.fillPath(outer, body);
  QColor rim(0xD4, 0xF7, 0xFF);
  rim.setAlphaF(0.7);
  painter.strokePath(outer, QPen(rim, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

  const QRectF innerBox(128, 132, 256, 246);
  QLinearGradient shine(innerBox.topLeft(), innerBox.bottomLeft());
  shine.setColorAt(0, QColor(255, 255, 255, 115));
  shine.setColorAt(0.5, QColor(0x8F, 0xE8, 0xFF, 31));
  shine.setColorAt(1, QColor(0, 0, 0, 0));
  painter.fillPath(glyph(innerBox), shine);
  painter.restore();
}

}  // namespace tarvio::shell
