/*
 * Maps the time a key has been held to a jump size by fixed thresholds.
 */
#include "ui/focus/fast_scroll_steps.h"

namespace tarvio::ui {

int FastScrollSteps::stepForHold(std::chrono::milliseconds held) {
  if (held < std::chrono::milliseconds(800)) return 1;
  if (held < std::chrono::milliseconds(2000)) return 3;
  return 5;
}

}  // namespace tarvio::ui
