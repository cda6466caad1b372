#pragma once

#include <functional>

namespace tarvio::playback {

// The one control that gets focus back once the user returns from YouTube. A focus target
// gives itself focus and answers whether it could (it may be gone by then). UI thread only.
class TrailerReturnCoordinator {
 public:
  using FocusTarget = std::function<bool()>;
  using NextFrame = std::function<void(std::function<void()>)>;

  static void arm(FocusTarget target);
  static bool isArmed();
  static void clear();
  // Takes the armed target and focuses it after the next frame.
  static void refocusIfArmed();
  // The deferral to the next frame; tests run it at once. Empty: a zero-time event-loop turn.
  static void setNextFrame(NextFrame nextFrame);
};

}  // namespace tarvio::playback
