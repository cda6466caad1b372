#pragma once

#include <QPainterPath>
#include <QRectF>

class QPainter;

namespace tarvio::shell {

// The painted brand mark: the initial "T" in cool blue on a 512-unit design square, with a soft
// blue glow from 64 px up. Also draws the logo picture the build writes (tools/ui_assets).
class BrandLogoPainter {
 public:
  static constexpr double kGlowFrom = 64;

  // A bold geometric capital T filling the extent.
  static QPainterPath glyph(const QRectF& extent);
  // Centres the design square on the box's shorter side.
  static void paint(QPainter& painter, const QRectF& box, bool glow);
};

}  // namespace tarvio::shell
