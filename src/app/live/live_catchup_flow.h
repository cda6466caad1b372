#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "live/live_frames.h"

namespace tarvio::live {

// The live player's catch-up steps: the seek bar that shows kBarTimeout after its last use, and
// the once-per-start marks the player's updates set. Stopping catch-up (the question) is the
// overlay's top layer. The seek bar's drawing and the archive's programmes come next.
// UI thread only.
class LiveCatchupFlow {
 public:
  static constexpr std::chrono::milliseconds kBarTimeout{6000};

  // `changed` after the bar shows or hides. A hide falls due only while `inCatchup` holds
  // (empty: always).
  LiveCatchupFlow(OneShotTimers timers, std::function<void()> changed,
                  std::function<bool()> inCatchup = {});

  bool barVisible() const { return m_barVisible; }
  // Shows the bar and hides it after kBarTimeout.
  void revealBar();
  // Shows the bar; its time-out stays as it is.
  void showBar();
  // Leaves the bar as it is and hides it after kBarTimeout.
  void hideBarLater();

  // Whether this catch-up start was handled; marks it. Out of catch-up it is forgotten.
  bool takeStart(bool catchup);
  // The bar's first auto-hide after the first ready start; true once.
  bool armFirstAutoHide();

 private:
  OneShotTimers m_timers;
  std::function<void()> m_changed;
  std::function<bool()> m_inCatchup;
  std::shared_ptr<void> m_barTimer;
  bool m_barVisible = true;
  bool m_startHandled = false;
  bool m_autoHideArmed = false;
};

}  // namespace tarvio::live
