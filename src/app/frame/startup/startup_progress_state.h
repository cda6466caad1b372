#pragma once

#include "frame/startup/startup_boot_stage.h"

namespace tarvio::frame {

// The start-up bar: the value shown, where it is heading (0..1 each) and the stage.
struct StartupProgressState {
  double progress = 0;
  double target = 0;
  StartupBootStage stage = StartupBootStage::connectingServers;

  bool operator==(const StartupProgressState&) const = default;
};

}  // namespace tarvio::frame
