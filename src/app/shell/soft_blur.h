#pragma once

#include <QImage>

namespace tarvio::shell {

// A Gaussian-like blur of a premultiplied picture (three box passes each way), for glows and
// shadows that are drawn once per size. A sigma of 0 or less returns the picture unchanged.
QImage softBlur(const QImage& picture, double sigma);

// The blur sigma of a shadow's blur radius (the designers' unit).
inline double sigmaOfBlurRadius(double blurRadius) {
  return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0;
}

}  // namespace tarvio::shell
