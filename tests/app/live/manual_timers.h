/*
 * Gives tests a timer source driven by hand. The factory from timers() queues each action with its
 * due time, while the queue itself keeps just a weak reference, so the caller's handle decides
 * whether the timer lives. Actions run inside advance(), on the calling thread.
 */
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "live/live_frames.h"

namespace tarvio::live::test {

// One-shot timers on a hand-moved clock for the live screens' parts: a dropped handle cancels
// its timer, and advance() runs what falls due, earliest first.
class ManualTimers {
 public:
  OneShotTimers timers() {
    return [this](std::chrono::milliseconds after, std::function<void()> action) {
      auto handle = std::make_shared<int>(0);
      m_pending.push_back({m_now + after.count(), handle, std::move(action)});
      return std::shared_ptr<void>(handle);
    };
  }

  void advance(std::chrono::milliseconds by) {
    const std::int64_t until = m_now + by.count();
    for (;;) {
      std::erase_if(m_pending, [](const Pending& p) { return p.handle.expired(); });
      auto next = std::min_element(m_pending.begin(), m_pending.end(),
                                   [](const auto& a, const auto& b) { return a.due < b.due; });
      if (next == m_pending.end() || next->due > until) break;
      m_now = next->due;
      // Moved out and erased before the action runs, because an action may start another timer and
      // that push_back could invalidate next. The clock already stands at the due time, so a 100
      // ms timer started by an action due at 500 falls due at 600.
      Pending due = std::move(*next);
      m_pending.erase(next);
      if (auto alive = due.handle.lock()) due.action();
    }
    m_now = until;
  }

  std::int64_t nowMs() const { return m_now; }
  std::size_t running() const {
    return static_cast<std::size_t>(std::count_if(
        m_pending.begin(), m_pending.end(), [](const Pending& p) { return !p.handle.expired(); }));
  }

 private:
  struct Pending {
    std::int64_t due;
    std::weak_ptr<int> handle;
    std::function<void()> action;
  };
  std::int64_t m_now = 0;
  std::vector<Pending> m_pending;
};

}  // namespace tarvio::live::test
