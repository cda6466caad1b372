#pragma once

#include <cstdint>

#include <QDateTime>

#include "support/time/clock.h"

namespace tarvio::shot {

// The wall clock moved to start at a chosen instant: it runs on from there, so the program's
// timers and waits behave as on any day.
class ShiftedClock : public support::Clock {
 public:
  explicit ShiftedClock(std::int64_t startMs)
      : m_shiftMs(startMs - QDateTime::currentMSecsSinceEpoch()) {}
  std::int64_t nowMs() const override { return QDateTime::currentMSecsSinceEpoch() + m_shiftMs; }

 private:
  std::int64_t m_shiftMs;
};

}  // namespace tarvio::shot
