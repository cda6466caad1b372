/*
 * Draws an animated wave as a progress bar. The static functions work from their arguments alone:
 * wave gives the line, filledWidth how much of it shows and colours the gradient, and paintBar
 * strokes the line twice, once blurred as a glow and once sharp. paint adds the item's own values
 * and the window's pixel ratio. Nothing here runs a timer: the bar moves only as setProgress and
 * setSeconds bring new values.
 */
#include "shell/wavy_progress_bar.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <QImage>
#include <QPainter>
#include <QQuickWindow>

#include "shell/paint_colours.h"
#include "shell/soft_blur.h"

namespace tarvio::shell {

WavyProgressBar::WavyProgressBar(QQuickItem* parent) : QQuickPaintedItem(parent) {}

QPainterPath WavyProgressBar::wave(const QSizeF& size, double progress, double seconds) {
  const double w = size.width();
  const double mid = size.height() / 2;
  QPainterPath path;
  if (w <= 0) return path;
  // Progress from 0 to 1 turns the phase once, and time turns it once in about 5.2 s (2π / 1.2).
  const double shift = 2 * std::numbers::pi * progress + 1.2 * seconds;
  path.moveTo(0, mid + 2.2 * std::sin(shift));
  // Three full waves span the width. The last point is the last multiple of 3 that fits: 99 for a
  // width of 100.
  for (double x = 3; x <= w; x += 3) {
    path.lineTo(x, mid + 2.2 * std::sin(6 * std::numbers::pi * x / w + shift));
  }
  return path;
}

double WavyProgressBar::filledWidth(double width, double progress) {
  // std::clamp would hand a NaN back, so it counts as 0 and gives the 2 % stub.
  const double p = std::isnan(progress) ? 0.0 : progress;
  return width * std::clamp(p, 0.02, 1.0);
}

QLinearGradient WavyProgressBar::colours(double width, double seconds) {
  const double run = 0.25 * seconds;
  // The fraction of the current slide. At 5 s run is 1.25 and m 0.25, so the gradient goes from
  // 0.25 to 1.25 widths and the first colour fills the part before it.
  const double m = run - std::floor(run);
  // Alignment −1..1 across the bar is 0..width; the span slides from 2m − 1 to 2m + 1.
  const auto at = [width](double alignment) { return (alignment + 1) / 2 * width; };
  QLinearGradient g(at(2 * m - 1), 0, at(2 * m + 1), 0);
  g.setColorAt(0, QColor(0xF5, 0xA6, 0x23));
  g.setColorAt(1.0 / 3, QColor(0xE8, 0x8B, 0x2A));
  g.setColorAt(2.0 / 3, QColor(0xE3, 0x1C, 0x23));
  g.setColorAt(1, QColor(0x9B, 0x59, 0xFF));
  return g;
}

void WavyProgressBar::paintBar(QPainter& p, const QSizeF& size, double progress, double seconds,
                               double pixelRatio) {
  if (size.width() <= 0 || size.height() <= 0) return;
  const double filled = filledWidth(size.width(), progress);
  const QPainterPath path = wave(size, progress, seconds);
  const QLinearGradient brush = colours(size.width(), seconds);
  // The glow: the 2 px wave blurred, drawn in a picture a little taller than the bar so the
  // blur is not cut at its edges.
  const double pad = kGlowReach;
  // In device pixels: a 100×10 bar at ratio 2 needs (100 + 18)·2 by (10 + 18)·2, that is 236×56.
  const QSize pixels = (QSizeF(size.width() + 2 * pad, size.height() + 2 * pad) * pixelRatio)
                           .toSize()
                           .expandedTo(QSize(1, 1));
  QImage glow(pixels, QImage::Format_ARGB32_Premultiplied);
  glow.fill(Qt::transparent);
  {
    QPainter g(&glow);
    g.setRenderHint(QPainter::Antialiasing);
    g.scale(pixelRatio, pixelRatio);
    g.translate(pad, pad);
    // Clipped at the filled width but not at the bar's height, which leaves the blur room above
    // and below.
    g.setClipRect(QRectF(0, -pad, filled, size.height() + 2 * pad));
    g.setPen(QPen(QBrush(brush), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    g.drawPath(path);
  }
  // The picture is in device pixels, so the blur radius grows with the ratio. Setting the ratio on
  // the result makes drawImage place it in logical units again.
  glow = softBlur(glow, kGlowSigma * pixelRatio);
  glow.setDevicePixelRatio(pixelRatio);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  // Clipped again because the blur has spread past the filled width.
  p.setClipRect(QRectF(0, -pad, filled, size.height() + 2 * pad), Qt::IntersectClip);
  p.drawImage(QPointF(-pad, -pad), glow);
  p.setPen(QPen(QBrush(brush), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(path);
  p.restore();
  if (showsEndMark(filled)) {
    p.fillRect(QRectF(filled - 0.4, 0, 0.8, size.height()),
               withAlpha(QColor(0xF5, 0xA6, 0x23), 0.28));
  }
}

void WavyProgressBar::setProgress(double progress) {
  if (progress == m_progress) return;
  m_progress = progress;
  emit changed();
  update();
}

void WavyProgressBar::setSeconds(double seconds) {
  if (seconds == m_seconds) return;
  m_seconds = seconds;
  emit changed();
  update();
}

void WavyProgressBar::paint(QPainter* painter) {
  const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
  // Leaves the glow its room at the top: an item 40 high holds a bar 22 high, starting at 9. An
  // item of 18 or less leaves height 0, and paintBar draws nothing.
  painter->translate(0, kGlowReach);
  paintBar(*painter, QSizeF(width(), std::max(0.0, height() - 2 * kGlowReach)), m_progress,
           m_seconds, ratio);
}

}  // namespace tarvio::shell
