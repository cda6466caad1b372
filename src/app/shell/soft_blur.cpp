/*
 * Blurs a picture by running a box average three times along the rows and columns. boxLine does
 * one line at a cost that doesn't grow with the radius, writing to a scratch line that softBlur
 * copies back before the next line.
 */
#include "shell/soft_blur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tarvio::shell {
namespace {

// One running-sum box pass over a line of premultiplied pixels (every stride-th one), written
// to a contiguous line.
void boxLine(const QRgb* in, QRgb* out, int count, int stride, int radius) {
  std::array<int, 4> sum{};
  const int window = 2 * radius + 1;
  // Positions past either end repeat the edge pixel, so a radius larger than the line still reads
  // valid pixels.
  const auto at = [&](int i) { return in[std::clamp(i, 0, count - 1) * stride]; };
  for (int i = -radius; i <= radius; ++i) {
    const QRgb p = at(i);
    sum[0] += qAlpha(p);
    sum[1] += qRed(p);
    sum[2] += qGreen(p);
    sum[3] += qBlue(p);
  }
  // With radius 1, alphas 0 0 90 0 0 become 0 30 30 30 0. The output must not overlap the input,
  // because pixels already passed are read again when they leave the window. All channels are
  // rounded down alike, so no colour exceeds its alpha.
  for (int i = 0; i < count; ++i) {
    out[i] = qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
    const QRgb leaving = at(i - radius);
    const QRgb entering = at(i + radius + 1);
    sum[0] += qAlpha(entering) - qAlpha(leaving);
    sum[1] += qRed(entering) - qRed(leaving);
    sum[2] += qGreen(entering) - qGreen(leaving);
    sum[3] += qBlue(entering) - qBlue(leaving);
  }
}

}  // namespace

// Three boxes of width w have a variance of (w * w - 1) / 4, which gives w = sqrt(4 * sigma *
// sigma + 1). Sigma 4 gives w of about 8.06 and a radius of 4; tiny sigmas still get radius 1.
QImage softBlur(const QImage& picture, double sigma) {
  if (sigma <= 0 || picture.isNull()) return picture;
  QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int w = image.width();
  const int h = image.height();
  // Three boxes of this half width approach a Gaussian of the sigma.
  const int radius =
      std::max(1, static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
  std::vector<QRgb> line(static_cast<std::size_t>(std::max(w, h)));
  // bits() detaches the image, so the caller's picture keeps its pixels.
  auto* bits = reinterpret_cast<QRgb*>(image.bits());
  const int stride = static_cast<int>(image.bytesPerLine() / 4);
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y) {
      QRgb* row = bits + y * stride;
      boxLine(row, line.data(), w, 1, radius);
      std::copy_n(line.data(), w, row);
    }
    for (int x = 0; x < w; ++x) {
      boxLine(bits + x, line.data(), h, stride, radius);
      for (int y = 0; y < h; ++y) bits[y * stride + x] = line[static_cast<std::size_t>(y)];
    }
  }
  return image;
}

}  // namespace tarvio::shell
