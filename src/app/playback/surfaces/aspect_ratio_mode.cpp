/*
 * Maps the aspect-ratio modes to their stored texts and back. The reader compares against
 * aspectRatioModeName(), so names are spelled in one place only.
 */
#include "playback/surfaces/aspect_ratio_mode.h"

namespace tarvio::playback {

QString aspectRatioModeName(AspectRatioMode mode) {
  switch (mode) {
    case AspectRatioMode::automatic:
      return QStringLiteral("auto");
    case AspectRatioMode::original:
      return QStringLiteral("original");
    case AspectRatioMode::fitWidth:
      return QStringLiteral("fitWidth");
    case AspectRatioMode::fitHeight:
      return QStringLiteral("fitHeight");
    case AspectRatioMode::stretch:
      return QStringLiteral("stretch");
    case AspectRatioMode::fillScreen:
      return QStringLiteral("fillScreen");
    case AspectRatioMode::ratio16x9:
      return QStringLiteral("ratio16x9");
    case AspectRatioMode::ratio4x3:
      return QStringLiteral("ratio4x3");
    case AspectRatioMode::zoom:
      return QStringLiteral("zoom");
  }
  // Only a value outside the enum gets here.
  return QStringLiteral("auto");
}

AspectRatioMode aspectRatioModeFromDb(const QString& text) {
  // The match is exact and case-sensitive: "Zoom" ends as automatic. A mode left out of
  // kAspectRatioModes could be written but not read back.
  for (const auto mode : kAspectRatioModes) {
    if (aspectRatioModeName(mode) == text) return mode;
  }
  // These two texts are not member names, and writing the mode back does not restore them: "fill"
  // is read as fillScreen and stored as "fillScreen".
  if (text == QLatin1String("fit")) return AspectRatioMode::fitWidth;
  if (text == QLatin1String("fill")) return AspectRatioMode::fillScreen;
  return AspectRatioMode::automatic;
}

}  // namespace tarvio::playback
