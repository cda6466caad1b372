/*
 * Works out the film strip's layout from size, phase and form alone, without drawing or keeping
 * state, so equal arguments give equal results.
 */
#include "vod/film_strip_geometry.h"

#include <cmath>

namespace tarvio::vod {

FilmStripGeometry FilmStripGeometry::compute(QSizeF size, double phase, bool compact) {
  FilmStripGeometry g;
  const double w = size.width();
  const double h = size.height();
  const double b = h * (compact ? 0.38 : 0.48);
  const double t = (h - b) / 2;
  g.band = QRectF(0, t, w, b);
  g.glow = QRectF(0, t - 0.22 * b, w, 0.55 * b);
  g.frameWidth = compact ? 32 : 42;
  g.gap = compact ? 5 : 7;
  g.pitch = g.frameWidth + g.gap;
  // Compact, the pitch is 32 + 5 = 37: phase 0.0625 gives 18.5, and 0.125 gives 37, which wraps to
  // 0. fmod keeps the sign, so a negative phase needs the next line.
  g.offset = std::fmod(phase * g.pitch * 8, g.pitch);
  if (g.offset < 0) g.offset += g.pitch;
  g.sprocketRadius = compact ? 2.2 : 2.8;
  if (w <= 0 || h <= 0) return g;
  const double top = t + 0.12 * b;
  const double height = 0.76 * b;
  // Starts a full pitch left of the canvas, so no gap opens there as the offset grows.
  for (double x = -g.frameWidth - g.gap - g.offset; x < w + g.frameWidth; x += g.pitch) {
    Frame frame{QRectF(x, top, g.frameWidth, height), {}};
    for (const double edge : {x + 3, x + g.frameWidth - 3}) {
      for (int k = 1; k <= 3; ++k) frame.sprockets.emplace_back(edge, top + k / 4.0 * height);
    }
    g.frames.push_back(std::move(frame));
  }
  return g;
}

bool FilmStripGeometry::needsRepaint(const Inputs& previous, const Inputs& next) {
  return previous.phase != next.phase || previous.compact != next.compact ||
         previous.cosmic != next.cosmic;
}

}  // namespace tarvio::vod
