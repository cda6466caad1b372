#pragma once

#include <optional>

namespace tarvio::frame {

// What the route badge shows: the active backend's 1-based place in the selector's list and its
// measured round-trip time.
struct RouteIndicatorSnapshot {
  int routeNumber = 1;
  std::optional<int> rttMs;

  bool operator==(const RouteIndicatorSnapshot&) const = default;
};

}  // namespace tarvio::frame
