#pragma once

#include <cstdint>

namespace tarvio::support {

// Source of "now" in epoch milliseconds; injected wherever lifetimes or time stamps matter.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t nowMs() const = 0;

  // The wall clock.
  static const Clock& system();
  // A clock that never goes back (milliseconds since an arbitrary start): for short guards and
  // gaps, which a wall clock set back would stretch.
  static const Clock& steady();
};

// A clock that stands still until moved; for tests that pin lifetimes at their edges.
class ManualClock : public Clock {
 public:
  explicit ManualClock(std::int64_t nowMs = 0) : m_now(nowMs) {}
  std::int64_t nowMs() const override { return m_now; }
  void set(std::int64_t nowMs) { m_now = nowMs; }
  void advance(std::int64_t ms) { m_now += ms; }

 private:
  std::int64_t m_now;
};

}  // namespace tarvio::support
