/*
 * Holds one deadline shared by all callers: suppressing sets it, and asking compares it with the
 * current clock.
 */
#include "ui/keys/player_back_guard.h"

namespace tarvio::ui {
namespace {

const support::Clock* g_testClock = nullptr;

}  // namespace

void PlayerBackGuard::suppressShellBack(std::chrono::milliseconds duration) {
  // A later call replaces the deadline, even with an earlier one.
  deadline() = clock().nowMs() + duration.count();
}

bool PlayerBackGuard::consumeShellBackSuppression() {
  std::optional<std::int64_t>& until = deadline();
  if (!until) return false;
  // Set at 5000 ms for 1200 ms, this holds at 6199 and no longer at 6200.
  if (clock().nowMs() < *until) return true;
  until.reset();
  return false;
}

void PlayerBackGuard::setClockForTesting(const support::Clock* clock) {
  g_testClock = clock;
  // A deadline taken from one clock means nothing on another.
  deadline().reset();
}

const support::Clock& PlayerBackGuard::clock() {
  return g_testClock != nullptr ? *g_testClock : support::Clock::steady();
}

std::optional<std::int64_t>& PlayerBackGuard::deadline() {
  static std::optional<std::int64_t> until;
  return until;
}

}  // namespace tarvio::ui
