/*
 * Moves a text offset step by step to its extent, rests, then starts over from zero; restart()
 * sets the extent and the phase that tick() carries on.
 */
#include "home/cosmic_plot_auto_scroll.h"

#include <algorithm>

namespace tarvio::home {

void CosmicPlotAutoScroll::restart(qreal maxExtent) {
  m_extent = maxExtent;
  setOffset(0);
  setPhase(maxExtent > kStillWithinPx ? Phase::scrolling : Phase::idle);
}

void CosmicPlotAutoScroll::stop() {
  setOffset(0);
  setPhase(Phase::idle);
}

void CosmicPlotAutoScroll::tick() {
  if (m_phase == Phase::scrolling) {
    // The last step is cut short: for 10 px, 57 steps reach 9.975 and the 58th stops at 10.
    const double next = std::min(m_offset + kStepPx, m_extent);
    setOffset(next);
    if (next >= m_extent) {
      m_restLeftMs = kRestMs;
      setPhase(Phase::resting);
    }
  } else if (m_phase == Phase::resting) {
    m_restLeftMs -= kTickMs;
    if (m_restLeftMs <= 0) {
      setOffset(0);
      setPhase(Phase::scrolling);
    }
  }
}

void CosmicPlotAutoScroll::setPhase(Phase phase) {
  const bool wasActive = active();
  m_phase = phase;
  // Going between scrolling and resting stays active, so it sends nothing.
  if (wasActive != active()) emit activeChanged();
}

void CosmicPlotAutoScroll::setOffset(double offset) {
  if (offset == m_offset) return;
  m_offset = offset;
  emit offsetChanged();
}

}  // namespace tarvio::home
