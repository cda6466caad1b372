#pragma once

#include <chrono>
#include <coroutine>
#include <cstdint>
#include <vector>

#include "playback/controllers/controller_runtime.h"
#include "support/time/clock.h"

namespace tarvio::playback::testing {

// A manual clock whose waits end only when the test moves time past them, so that overlapping
// controller steps run in the order of their deadlines, as on the event loop, without real time
// passing. UI thread only.
class FakeTimeline : public support::Clock {
 public:
  explicit FakeTimeline(std::int64_t startMs = 1'000'000) : m_now(startMs) {}
  ~FakeTimeline() override;
  FakeTimeline(const FakeTimeline&) = delete;
  FakeTimeline& operator=(const FakeTimeline&) = delete;

  std::int64_t nowMs() const override { return m_now; }
  // A wait of 0 ms or less ends at once.
  PlaybackDelay delay();
  // Moves time forward by `by`, resuming every wait that falls due, earliest first, and
  // running queued events after each.
  void advance(std::chrono::milliseconds by);
  // Advances in steps until no wait is pending or `limit` has passed.
  void settle(std::chrono::milliseconds limit = std::chrono::minutes(2));
  std::size_t pendingWaits() const { return m_waiters.size(); }

  // A runtime on this timeline with the given players.
  ControllerRuntime runtime(PlayerFactory players);

 private:
  struct Waiter {
    std::int64_t due;
    std::uint64_t order;
    std::coroutine_handle<> handle;
  };
  struct Sleep;

  std::int64_t m_now;
  std::uint64_t m_order = 0;
  std::vector<Waiter> m_waiters;
};

}  // namespace tarvio::playback::testing
