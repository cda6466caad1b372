#pragma once

#include <QSize>
#include <QSizeF>
#include <QString>

namespace tarvio::playback {

// The output a surface asks of the engine when it attaches to a player.
struct SurfaceConfiguration {
  QString hwdec = QStringLiteral("no");
  double scale = 1.0;
  int width = 1280;
  int height = 720;
  bool hardwareAcceleration = false;

  // 1280 by 720: the plain view and the movie player.
  static SurfaceConfiguration full() { return {}; }
  // 854 by 480: the live player, channel previews and the home trailer.
  static SurfaceConfiguration reduced() { return {.width = 854, .height = 480}; }

  QSize outputSize() const { return {width, height}; }
  // hwdec, hardware acceleration, width and height joined by "|": "no|false|854|480".
  QString fingerprint() const;

  bool operator==(const SurfaceConfiguration&) const = default;
};

// The size of the frame the engine draws into: the output size narrowed to the picture's
// proportions, so the texture holds the picture only and the fit rule sees its real shape.
// Within a pixel of the output size it is the output size; without a picture size, too.
QSize outputFramebufferSize(QSize output, QSizeF picture);

}  // namespace tarvio::playback
