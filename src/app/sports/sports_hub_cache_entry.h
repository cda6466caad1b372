#pragma once

#include <cstdint>
#include <string>

#include "support/time/clock.h"

namespace tarvio::sports {

// One row of the sports cache as read: NULL columns read as "[]" and 0.
struct SportsHubCacheEntry {
  std::string payloadJson = "[]";
  std::int64_t fetchedAt = 0;  // epoch milliseconds
  std::int64_t ttlMs = 0;

  // Fresh while it is at most ttlMs old (a row exactly ttlMs old is still fresh).
  bool isFresh(const support::Clock& clock = support::Clock::system()) const {
    return clock.nowMs() - fetchedAt <= ttlMs;
  }
};

}  // namespace tarvio::sports
