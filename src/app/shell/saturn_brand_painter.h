#pragma once

#include <QPointF>
#include <QRectF>

class QPainter;

namespace tarvio::shell {

// The cinematic brand mark: a ringed planet in warm gold with the initial "T" embossed on it,
// and a soft gold glow from 36 px up.
class SaturnBrandPainter {
 public:
  static constexpr double kGlowFrom = 36;
  static constexpr double kWidthPerHeight = 1.42;

  // The planet's centre (44 % across, 54 % down) and radius (31 % of the shorter side).
  static QPointF centre(const QRectF& box);
  static double planetRadius(const QRectF& box);
  static void paint(QPainter& painter, const QRectF& box, bool glow);
};

}  // namespace tarvio::shell
