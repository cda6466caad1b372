#pragma once

#include <functional>

namespace tarvio::live {

// Runs a step once the next frame has been drawn (the screens' focus and scroll steps that need
// the new layout). The QML screens give their window's; tests give frames they draw by hand.
using AfterFrame = std::function<void(std::function<void()> step)>;

}  // namespace tarvio::live
