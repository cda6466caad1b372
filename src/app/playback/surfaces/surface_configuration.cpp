/*
 * Builds the text form of a configuration and computes the frame size that keeps a picture's
 * proportions inside the output.
 */
#include "playback/surfaces/surface_configuration.h"

#include <algorithm>
#include <cmath>

namespace tarvio::playback {

QString SurfaceConfiguration::fingerprint() const {
  return hwdec + QLatin1Char('|') +
         (hardwareAcceleration ? QStringLiteral("true") : QStringLiteral("false")) +
         QLatin1Char('|') + QString::number(width) + QLatin1Char('|') + QString::number(height);
}

QSize outputFramebufferSize(QSize output, QSizeF picture) {
  if (output.isEmpty()) return {1, 1};
  if (picture.width() < 1 || picture.height() < 1) return output;
  // The smaller ratio fits both sides: 1920x800 in 1280x720 scales by 0.667 to 1280x533.
  const double scale =
      std::min(output.width() / picture.width(), output.height() / picture.height());
  int width = static_cast<int>(std::lround(picture.width() * scale));
  int height = static_cast<int>(std::lround(picture.height() * scale));
  // 1920x1080 in 854x480 rounds to 853 wide, which snaps to 854.
  if (std::abs(width - output.width()) <= 1) width = output.width();
  if (std::abs(height - output.height()) <= 1) height = output.height();
  return {std::max(width, 1), std::max(height, 1)};
}

}  // namespace tarvio::playback
