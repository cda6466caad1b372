/*
 * Turns an aspect-ratio mode into the box of the video child and the fit of the picture inside it,
 * and builds the key that identifies a surface. The free functions hold the rules for the enum;
 * the QML singleton parses the mode text and then calls them, so both callers get the same
 * answers. Box and fit belong together: a forced ratio comes from the box, not from the fit.
 */
#include "playback/surfaces/aspect_ratio_layout.h"

namespace tarvio::playback {

data::AspectRatioMode aspectRatioModeFromText(const QString& text) {
  // Named because the string view points into it; the bytes must live until fromStored() returns.
  const QByteArray bytes = text.toUtf8();
  return data::fromStored<data::AspectRatioMode>(std::string_view(bytes.constData(), bytes.size()));
}

VideoFit videoFitForMode(data::AspectRatioMode mode) {
  switch (mode) {
    case data::AspectRatioMode::automatic:
    case data::AspectRatioMode::original:
    // The two ratio modes need only contain here, as aspectRatioModeBox() has already given the
    // box its shape.
    case data::AspectRatioMode::ratio16x9:
    case data::AspectRatioMode::ratio4x3:
      return VideoFit::contain;
    case data::AspectRatioMode::fitWidth:
      return VideoFit::fitWidth;
    case data::AspectRatioMode::fitHeight:
      return VideoFit::fitHeight;
    case data::AspectRatioMode::stretch:
      return VideoFit::fill;
    case data::AspectRatioMode::fillScreen:
    case data::AspectRatioMode::zoom:
      return VideoFit::cover;
  }
  // Reached only by a value outside the enum.
  return VideoFit::contain;
}

QRectF aspectRatioModeBox(data::AspectRatioMode mode, const QRectF& area) {
  switch (mode) {
    case data::AspectRatioMode::ratio16x9:
      return fitPicture(QSizeF(16, 9), area, VideoFit::contain);
    // In an area of 1920 by 1080 this gives 1440 by 1080, with 240 free on each side.
    case data::AspectRatioMode::ratio4x3:
      return fitPicture(QSizeF(4, 3), area, VideoFit::contain);
    default:
      return area;
  }
}

bool shouldUseTvVideoLayout(bool isTvDevice, double width) { return isTvDevice || width >= 720; }

QString aspectRatioSurfaceKey(const QString& playerKey, QSizeF pictureSize,
                              data::AspectRatioMode mode) {
  // For player "p1", 1280 by 720 and zoom the key is "p1/1280x720/zoom", so a new picture size
  // alone already asks for a new surface.
  return playerKey + QLatin1Char('/') + QString::number(pictureSize.width()) + QLatin1Char('x') +
         QString::number(pictureSize.height()) + QLatin1Char('/') +
         QString::fromUtf8(toStored(mode).data(), static_cast<qsizetype>(toStored(mode).size()));
}

QRectF AspectRatioLayout::box(const QString& mode, double width, double height) const {
  return aspectRatioModeBox(aspectRatioModeFromText(mode), QRectF(0, 0, width, height));
}

QString AspectRatioLayout::fit(const QString& mode) const {
  return videoFitName(videoFitForMode(aspectRatioModeFromText(mode)));
}

bool AspectRatioLayout::shouldUseTvVideoLayout(bool isTvDevice, double width) const {
  // The qualifier is needed: the bare name would find this member and call itself without end.
  return playback::shouldUseTvVideoLayout(isTvDevice, width);
}

QString AspectRatioLayout::surfaceKey(const QString& playerKey, QSizeF pictureSize,
                                      const QString& mode) const {
  return aspectRatioSurfaceKey(playerKey, pictureSize, aspectRatioModeFromText(mode));
}

}  // namespace tarvio::playback
