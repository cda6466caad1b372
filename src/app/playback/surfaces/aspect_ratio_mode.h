#pragma once

#include <QString>

namespace tarvio::playback {

// How the live picture fills the screen; stored in the TV settings row by member name.
// `automatic` is stored as "auto" (a C++ keyword cannot name the member).
enum class AspectRatioMode {
  automatic,
  original,
  fitWidth,
  fitHeight,
  stretch,
  fillScreen,
  ratio16x9,
  ratio4x3,
  zoom,
};

// Every member in picker order.
inline constexpr AspectRatioMode kAspectRatioModes[] = {
    AspectRatioMode::automatic, AspectRatioMode::original, AspectRatioMode::fitWidth,
    AspectRatioMode::fitHeight, AspectRatioMode::stretch,  AspectRatioMode::fillScreen,
    AspectRatioMode::ratio16x9, AspectRatioMode::ratio4x3, AspectRatioMode::zoom,
};

// The stored text: the member name ("auto" for `automatic`).
QString aspectRatioModeName(AspectRatioMode mode);

// Reads a stored text: a member name gives that member, "fit" gives fitWidth, "fill" gives
// fillScreen, anything else (an empty text included) gives automatic.
AspectRatioMode aspectRatioModeFromDb(const QString& text);

}  // namespace tarvio::playback
