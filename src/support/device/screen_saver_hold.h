#pragma once

namespace tarvio::support::device {

// Keeps the desktop's screen saver and display sleep away while held. A platform that cannot
// is simply not held. UI thread only.
class ScreenSaverHold {
 public:
  virtual ~ScreenSaverHold() = default;
  // Idempotent: holding twice holds once; a hold refused earlier is asked for again.
  virtual void hold(bool on) = 0;
};

}  // namespace tarvio::support::device
