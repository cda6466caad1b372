#pragma once

#include <chrono>

namespace tarvio::frame {

// The time limits of the start-up run: they bound how long the splash can stay.
struct StartupLimits {
  std::chrono::milliseconds total{65000};
  std::chrono::milliseconds settingsLoad{8000};  // each of the two settings loads
  std::chrono::milliseconds sessionRestore{20000};
  std::chrono::milliseconds contentWarmup{55000};
  std::chrono::milliseconds fireTvCheck{3000};  // each check of the follow-ups
};

}  // namespace tarvio::frame
