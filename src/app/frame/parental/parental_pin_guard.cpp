/*
 * Counts wrong PINs in a row and works out how long entry stays closed.
 */
#include "frame/parental/parental_pin_guard.h"

#include <algorithm>

namespace tarvio::frame {

void ParentalPinGuard::failed() {
  ++m_failures;
  if (m_failures < kFreeAttempts) return;
  std::int64_t wait = kFirstWaitMs;
  // The fifth failure waits 30 s, the sixth 60 s, the ninth 480 s; the tenth reaches 960 s and is
  // cut to 600 s. Stopping at the limit also keeps wait from overflowing.
  for (int i = kFreeAttempts; i < m_failures && wait < kLongestWaitMs; ++i) wait *= 2;
  m_closedUntil = m_clock.nowMs() + std::min(wait, kLongestWaitMs);
}

void ParentalPinGuard::succeeded() {
  m_failures = 0;
  m_closedUntil = 0;
}

std::int64_t ParentalPinGuard::remainingMs() const {
  return std::max<std::int64_t>(0, m_closedUntil - m_clock.nowMs());
}

int ParentalPinGuard::remainingSeconds() const {
  // 29,001 ms gives 30 and 1 ms gives 1, so 0 appears only when the wait is over.
  return static_cast<int>((remainingMs() + 999) / 1000);
}

}  // namespace tarvio::frame
