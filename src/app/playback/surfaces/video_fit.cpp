/*
 * Converts fit modes to and from their names and places a picture in a box. Both directions go
 * through videoFitName(), so the spellings stand in one place.
 */
#include "playback/surfaces/video_fit.h"

#include <algorithm>

namespace tarvio::playback {

QString videoFitName(VideoFit fit) {
  switch (fit) {
    case VideoFit::contain:
      return QStringLiteral("contain");
    case VideoFit::cover:
      return QStringLiteral("cover");
    case VideoFit::fill:
      return QStringLiteral("fill");
    case VideoFit::fitWidth:
      return QStringLiteral("fitWidth");
    case VideoFit::fitHeight:
      return QStringLiteral("fitHeight");
  }
  return QStringLiteral("contain");
}

std::optional<VideoFit> videoFitFromName(const QString& name) {
  // A new mode has to join this list as well, or its name is not recognised.
  for (const auto fit : {VideoFit::contain, VideoFit::cover, VideoFit::fill, VideoFit::fitWidth,
                         VideoFit::fitHeight}) {
    if (videoFitName(fit) == name) return fit;
  }
  return std::nullopt;
}

QRectF fitPicture(QSizeF picture, const QRectF& box, VideoFit fit) {
  // Returning early also keeps the divisions below away from zero.
  if (picture.width() <= 0 || picture.height() <= 0 || box.isEmpty() || fit == VideoFit::fill) {
    return box;
  }
  // 1920x800 in a 1280x720 box at the origin gives 0.667 and 0.9: contain yields 1280x533 with
  // bars, cover 1728x720 starting at x = -224.
  const double byWidth = box.width() / picture.width();
  const double byHeight = box.height() / picture.height();
  double scale = 1.0;
  switch (fit) {
    case VideoFit::contain:
      scale = std::min(byWidth, byHeight);
      break;
    case VideoFit::cover:
      scale = std::max(byWidth, byHeight);
      break;
    case VideoFit::fitWidth:
      scale = byWidth;
      break;
    case VideoFit::fitHeight:
      scale = byHeight;
      break;
    case VideoFit::fill:
      break;
  }
  const QSizeF size = picture * scale;
  return QRectF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2,
                size.width(), size.height());
}

}  // namespace tarvio::playback
