#pragma once

#include "frame/common/frame_hooks.h"

namespace tarvio::settings {

// The frame's sync hooks, each through the running container's sync state: the start, the
// switch and full sync the start-up asks for, and the pause push.
class UserSyncHooks {
 public:
  static void installInto(frame::FrameHooks& hooks);
};

}  // namespace tarvio::settings
