#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

#include "support/coro/life_token.h"

namespace tarvio::live {

// Runs a step once the next frame has been drawn (the screens' focus and scroll steps that need
// the new layout). The QML screens give their window's; tests give frames they draw by hand.
using AfterFrame = std::function<void(std::function<void()> step)>;

// The step after the next frame (at once without `afterFrame`), only while `alive` holds: a
// part removed meanwhile skips it.
inline void afterFrameWhileAlive(const AfterFrame& afterFrame, support::LifeToken::Watch alive,
                                 std::function<void()> step) {
  auto guarded = [alive, step = std::move(step)] {
    if (alive.alive()) step();
  };
  if (afterFrame) {
    afterFrame(std::move(guarded));
  } else {
    guarded();
  }
}

}  // namespace tarvio::live

namespace tarvio::live {

// Starts a one-shot timer; dropping the handle cancels it. The screens give their own clock's
// timers to their parts, so a test's manual timeline drives them all.
using OneShotTimers =
    std::function<std::shared_ptr<void>(std::chrono::milliseconds, std::function<void()>)>;

}  // namespace tarvio::live
