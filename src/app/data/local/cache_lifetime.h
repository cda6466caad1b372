#pragma once

#include <cstdint>
#include <optional>

namespace tarvio::data {

// Lifetimes of the catalogue caches, in milliseconds.
inline constexpr std::int64_t kCategoryCacheLifetimeMs =
    21'600'000;  // category lists, a category's items
inline constexpr std::int64_t kInfoCacheLifetimeMs = 86'400'000;  // detail answers

// A row is stale when it has no fetch time or is older than `lifetimeMs`; an age equal to the
// lifetime, and a fetch time in the future, are fresh. Stale rows are hidden, never deleted.
inline bool isCacheRowStale(std::optional<std::int64_t> fetchedAtMs, std::int64_t lifetimeMs,
                            std::int64_t nowMs) {
  return !fetchedAtMs || nowMs - *fetchedAtMs > lifetimeMs;
}

}  // namespace tarvio::data
