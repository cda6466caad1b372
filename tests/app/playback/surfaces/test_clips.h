#pragma once

#include <QColor>
#include <QString>

namespace tarvio::test {

// The colours of the two-tone clip (640x360): the top half is kTop, the bottom half kBottomLeft
// on the left and kBottomRight on the right, so a flipped or mirrored picture shows.
inline const QColor kTop(224, 60, 40);
inline const QColor kBottomLeft(40, 80, 224);
inline const QColor kBottomRight(40, 200, 60);

// Makes the 10 s two-tone H.264 clip with a silent AAC track in `folder` with ffmpeg (the audio
// keeps the file playing while video is still off); answers its path, or "" when ffmpeg failed.
QString makeTwoToneClip(const QString& folder);

// The background of the subtitled clip.
inline const QColor kSubtitledBackground(40, 60, 80);

// Makes a 10 s 640x360 clip of kSubtitledBackground with a silent AAC track and one soft SubRip
// track (track id 1) whose single line lasts the whole clip, in a Matroska file.
QString makeSubtitledClip(const QString& folder);

}  // namespace tarvio::test
