/*
 * Adds up a pointer's downward moves and signals once when they reach the pull distance. From a
 * press at 10, moves to 40, 30 and 44 add 30 and 14, which makes 44 and reveals.
 */
#include "ui/controls/mobile_landscape_pull_reveal.h"

namespace tarvio::ui {

void MobileLandscapePullReveal::pressed(double y) {
  released();
  if (y >= 0 && y <= kTopBand) m_lastY = y;
}

bool MobileLandscapePullReveal::moved(double y) {
  if (m_lastY < 0 || m_revealed) return false;
  if (y > m_lastY) m_pulled += y - m_lastY;
  m_lastY = y;
  if (m_pulled < kPullDistance) return false;
  m_revealed = true;
  emit reveal();
  return true;
}

void MobileLandscapePullReveal::released() {
  m_lastY = -1;
  m_pulled = 0;
  m_revealed = false;
}

}  // namespace tarvio::ui
