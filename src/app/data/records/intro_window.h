#pragma once

#include <cmath>
#include <cstdint>

namespace tarvio::data {

// The stretch of an episode, in whole seconds from its start, in which the player offers to
// skip the opening titles. introStartSec is below introEndSec.
struct IntroWindow {
  std::int64_t introStartSec = 0;
  std::int64_t introEndSec = 0;

  // The position in seconds, truncated, lies in [start, end).
  bool containsPosition(double positionSec) const {
    if (!std::isfinite(positionSec)) return false;
    const double whole = std::trunc(positionSec);
    return whole >= static_cast<double>(introStartSec) && whole < static_cast<double>(introEndSec);
  }

  bool operator==(const IntroWindow&) const = default;
};

}  // namespace tarvio::data
