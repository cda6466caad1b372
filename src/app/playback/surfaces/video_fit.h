#pragma once

#include <optional>

#include <QRectF>
#include <QSizeF>
#include <QString>

namespace tarvio::playback {

// How a picture is fitted into the box a surface gives it.
enum class VideoFit {
  contain,    // whole picture, bars where needed
  cover,      // fills the box, cropped
  fill,       // distorted to the box
  fitWidth,   // full width, cropped or barred vertically
  fitHeight,  // full height, cropped or barred horizontally
};

QString videoFitName(VideoFit fit);
std::optional<VideoFit> videoFitFromName(const QString& name);

// Where a picture of `picture` proportions lands when fitted into `box`, centred. The result may
// reach outside the box (cover, fitWidth, fitHeight): the surface clips it. A picture without a
// size fills the box.
QRectF fitPicture(QSizeF picture, const QRectF& box, VideoFit fit);

}  // namespace tarvio::playback
