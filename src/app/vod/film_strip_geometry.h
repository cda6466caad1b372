#pragma once

#include <vector>

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace tarvio::vod {

// Where the film-strip placeholder draws its parts on a canvas of a given size: the dark band
// across the middle, the glow behind it, the frames scrolled by the phase and their sprocket
// holes. The strip moves one pitch left every eighth of the phase and wraps without a jump.
struct FilmStripGeometry {
  struct Frame {
    QRectF rect;
    std::vector<QPointF> sprockets;  // three on the left edge, then three on the right
  };

  QRectF band;
  QRectF glow;
  double frameWidth = 0;
  double gap = 0;
  double pitch = 0;
  double offset = 0;  // how far left of the rest position the frames sit, 0 .. pitch
  double sprocketRadius = 0;
  std::vector<Frame> frames;

  static constexpr double kFrameRadius = 3;
  static constexpr double kFrameStroke = 1.2;

  static FilmStripGeometry compute(QSizeF size, double phase, bool compact);

  // The painted values; the accent alone never asks for a repaint.
  struct Inputs {
    double phase = 0;
    bool compact = true;
    bool cosmic = false;
  };
  static bool needsRepaint(const Inputs& previous, const Inputs& next);
};

}  // namespace tarvio::vod
