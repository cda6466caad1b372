#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "support/time/clock.h"

namespace tarvio::ui {

// Keeps the Back press that closed a player from also acting on the shell behind it. One
// process-wide deadline on a steady clock: a wall clock set back would swallow every Back.
class PlayerBackGuard {
 public:
  static constexpr std::chrono::milliseconds kDefaultSuppression{1200};

  // The shell ignores Back until now + duration.
  static void suppressShellBack(std::chrono::milliseconds duration = kDefaultSuppression);
  // True while before the deadline (it stays); once past, clears it and answers false.
  static bool consumeShellBackSuppression();

  // Tests pin "now"; null restores the steady clock.
  static void setClockForTesting(const support::Clock* clock);

 private:
  static const support::Clock& clock();
  static std::optional<std::int64_t>& deadline();
};

}  // namespace tarvio::ui
