#pragma once

#include <chrono>
#include <optional>

#include <QString>

namespace tarvio::playback {

// Decoded picture size in pixels; 0 while unknown.
struct PictureSize {
  double width = 0;
  double height = 0;
  bool operator==(const PictureSize&) const = default;
};

// What a player publishes; replaced whole on every change. Buffering is read from the
// engine (MpvPlayer::state), not from here.
struct AppVideoValue {
  bool isInitialized = false;
  bool isPlaying = false;
  PictureSize size;
  bool hasError = false;
  std::optional<QString> errorDescription;  // the engine's text, stream secrets masked
  std::chrono::milliseconds position{0};
  std::chrono::milliseconds duration{0};

  // width / height; 16/9 while the height is unknown.
  double aspectRatio() const { return size.height > 0 ? size.width / size.height : 16.0 / 9.0; }
  bool hasPicture() const { return size.width > 0 && size.height > 0; }
  bool operator==(const AppVideoValue&) const = default;
};

}  // namespace tarvio::playback
