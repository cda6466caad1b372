#pragma once

#include <QColor>
#include <QString>

namespace tarvio::test {

// Makes a 10 s 640x360 solid-colour H.264 clip with a silent AAC track in `folder` with ffmpeg
// (the audio keeps the file playing while video is still off); answers its path, or "" when
// ffmpeg failed.
QString makeSolidColourClip(const QString& folder, QColor colour);

}  // namespace tarvio::test
