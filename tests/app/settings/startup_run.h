#pragma once

#include <chrono>

#include "frame/startup/startup_bootstrap.h"
#include "support/state/provider_override.h"

namespace tarvio::settings::test {

// Start-up limits short enough for a test's run over the loopback panels, long enough for a
// loaded machine.
inline support::state::ProviderOverride quickStartupLimits() {
  using namespace std::chrono_literals;
  return frame::startupLimitsProvider.overrideWithValue(
      frame::StartupLimits{.total = 5000ms,
                           .settingsLoad = 2000ms,
                           .sessionRestore = 2000ms,
                           .contentWarmup = 5000ms,
                           .fireTvCheck = 300ms});
}

}  // namespace tarvio::settings::test
