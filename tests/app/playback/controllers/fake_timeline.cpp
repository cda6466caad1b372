/*
 * Runs coroutine waits on a clock that moves by hand. Awaiting a Sleep parks the coroutine in
 * m_waiters with its deadline, and advance() takes the waiters out one at a time, sets the clock
 * to the deadline and resumes the coroutine inside that call. A resumed step may park again, and
 * still runs in the same advance if its new deadline is not past the target.
 */
#include "fake_timeline.h"

#include <algorithm>
#include <utility>

#include <QCoro/QCoroTask>

#include <QCoreApplication>

namespace tarvio::playback::testing {

struct FakeTimeline::Sleep {
  FakeTimeline& timeline;
  std::int64_t ms;
  bool await_ready() const noexcept { return ms <= 0; }
  void await_suspend(std::coroutine_handle<> handle) {
    timeline.m_waiters.push_back({timeline.m_now + ms, ++timeline.m_order, handle});
  }
  void await_resume() const noexcept {}
};

FakeTimeline::~FakeTimeline() = default;

PlaybackDelay FakeTimeline::delay() {
  return [this](std::chrono::milliseconds ms) -> QCoro::Task<void> {
    co_await Sleep{*this, ms.count()};
  };
}

void FakeTimeline::advance(std::chrono::milliseconds by) {
  const std::int64_t target = m_now + by.count();
  QCoreApplication::processEvents();
  while (true) {
    auto next =
        std::min_element(m_waiters.begin(), m_waiters.end(), [](const auto& a, const auto& b) {
          // Equal deadlines resume in the order they were parked.
          return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
    if (next == m_waiters.end() || next->due > target) break;
    // Copied and erased before the resume, since the resumed coroutine may push a waiter and
    // invalidate the iterator.
    const Waiter due = *next;
    m_waiters.erase(next);
    m_now = std::max(m_now, due.due);
    due.handle.resume();
    QCoreApplication::processEvents();
  }
  m_now = target;
  QCoreApplication::processEvents();
}

void FakeTimeline::settle(std::chrono::milliseconds limit) {
  const std::int64_t end = m_now + limit.count();
  while (!m_waiters.empty() && m_now < end) advance(std::chrono::milliseconds(100));
}

ControllerRuntime FakeTimeline::runtime(PlayerFactory players) {
  ControllerRuntime runtime;
  runtime.players = std::move(players);
  runtime.delay = delay();
  runtime.clock = this;
  return runtime;
}

}  // namespace tarvio::playback::testing
