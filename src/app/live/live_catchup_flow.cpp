/*
 * Keeps a bar's visibility and two one-time flags for catch-up playback, reporting each visibility
 * update through m_changed.
 */
#include "live/live_catchup_flow.h"

#include <utility>

namespace tarvio::live {

LiveCatchupFlow::LiveCatchupFlow(OneShotTimers timers, std::function<void()> changed,
                                 std::function<bool()> inCatchup)
    : m_timers(std::move(timers)),
      m_changed(std::move(changed)),
      m_inCatchup(std::move(inCatchup)) {}

void LiveCatchupFlow::revealBar() {
  showBar();
  hideBarLater();
}

void LiveCatchupFlow::showBar() {
  m_barVisible = true;
  if (m_changed) m_changed();
}

void LiveCatchupFlow::hideBarLater() {
  m_barTimer = m_timers(kBarTimeout, [this] {
    // Asked when the timer fires, not when it is set: if catch-up has ended by then, the bar state
    // stays as it is.
    if (m_inCatchup && !m_inCatchup()) return;
    m_barVisible = false;
    if (m_changed) m_changed();
  });
}

bool LiveCatchupFlow::takeStart(bool catchup) {
  if (!catchup) {
    m_startHandled = false;
    return false;
  }
  // Calls with true, true, false, true return true, false, false, true.
  if (m_startHandled) return false;
  m_startHandled = true;
  return true;
}

// exchange() returns the old flag, so the first call gives true and the next false.
bool LiveCatchupFlow::armFirstAutoHide() { return !std::exchange(m_autoHideArmed, true); }

}  // namespace tarvio::live
