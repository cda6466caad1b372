#pragma once

#include <chrono>

namespace tarvio::ui {

// How far a held direction key jumps.
class FastScrollSteps {
 public:
  // 1 item per step under 800 ms, 3 until just under 2 s, 5 from 2 s on.
  static int stepForHold(std::chrono::milliseconds held);
};

}  // namespace tarvio::ui
