#pragma once

#include <cstdint>

#include "support/time/clock.h"

namespace tarvio::frame {

// Wrong parental PINs in a row, across the gates and the change of PIN. After five the PIN dialogs
// stay closed for 30 s, twice as long after each further wrong PIN, at most 10 min; a right PIN
// starts over. Kept in memory only. UI thread only.
class ParentalPinGuard {
 public:
  static constexpr int kFreeAttempts = 5;
  static constexpr std::int64_t kFirstWaitMs = 30'000;
  static constexpr std::int64_t kLongestWaitMs = 600'000;

  explicit ParentalPinGuard(const support::Clock& clock) : m_clock(clock) {}

  void failed();
  void succeeded();
  // How long the dialogs stay closed from now; 0 when they may open.
  std::int64_t remainingMs() const;
  // The remaining wait in whole seconds, rounded up.
  int remainingSeconds() const;

 private:
  const support::Clock& m_clock;
  int m_failures = 0;
  std::int64_t m_closedUntil = 0;
};

}  // namespace tarvio::frame
