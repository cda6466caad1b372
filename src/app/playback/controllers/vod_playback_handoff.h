#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tarvio::playback {

class AppVideoController;

// A player a detail screen prepared for the VOD player screen, left in the frame's VOD hand-over
// slot. The player screen reads and clears the slot at start and discards what it found
// (VodPlayerController::discardHandoff): every start opens its own player.
struct VodPlaybackHandoff {
  std::int64_t streamId = 0;
  std::shared_ptr<AppVideoController> player;
  std::optional<std::string> playUrl;  // holds the account's credentials: never log it raw
};

}  // namespace tarvio::playback
