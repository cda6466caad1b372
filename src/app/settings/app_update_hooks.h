#pragma once

#include "frame/common/frame_hooks.h"

namespace tarvio::settings {

// The frame's four update hooks: the record of failed starts at the cold start and at ready
// (short-lived services over the program's database), and the start-up's load and automatic
// check through the running container's update state.
class AppUpdateHooks {
 public:
  static void installInto(frame::FrameHooks& hooks);
};

}  // namespace tarvio::settings
