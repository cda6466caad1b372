/*
 * Turns the time a key has been held into a number of rows to move.
 */
#include "live/held_key_steps.h"

#include <chrono>

#include "ui/focus/fast_scroll_steps.h"

namespace tarvio::live {

int HeldKeySteps::step(int key, bool repeat, bool holdAcceleration, std::int64_t nowMs) const {
  if (!repeat || !holdAcceleration) return 1;
  const auto at = m_pressedAt.find(key);
  // Without a recorded press there is no hold to measure.
  if (at == m_pressedAt.end()) return 1;
  return ui::FastScrollSteps::stepForHold(std::chrono::milliseconds(nowMs - at->second));
}

}  // namespace tarvio::live
