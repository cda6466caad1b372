/*
 * Provides the two process-wide clocks as function-local statics, built on first use and handed
 * out by const reference.
 */
#include "support/time/clock.h"

#include <chrono>

namespace tarvio::support {

namespace {

class SystemClock final : public Clock {
 public:
  std::int64_t nowMs() const override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  }
};

class SteadyClock final : public Clock {
 public:
  std::int64_t nowMs() const override {
    using namespace std::chrono;
    // Counts from an arbitrary start, so these values compare only with each other, not with
    // wall-clock stamps.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }
};

}  // namespace

const Clock& Clock::steady() {
  static const SteadyClock clock;
  return clock;
}

const Clock& Clock::system() {
  static const SystemClock clock;
  return clock;
}

}  // namespace tarvio::support
