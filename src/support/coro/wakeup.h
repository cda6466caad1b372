#pragma once

#include <coroutine>
#include <utility>

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>

namespace tarvio::support {

// A flag one coroutine can await. notify() sets it and resumes the waiter on the next turn of the
// event loop (never inside the caller of notify, so a signal handler or a cancel callback is not
// re-entered). reset() clears it for the next wait. One waiter at a time; UI thread only.
class Wakeup {
 public:
  Wakeup() = default;
  Wakeup(const Wakeup&) = delete;
  Wakeup& operator=(const Wakeup&) = delete;

  void notify() {
    m_set = true;
    if (auto waiter = std::exchange(m_waiter, {})) {
      QMetaObject::invokeMethod(
          QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
    }
  }
  void reset() { m_set = false; }

  // Runs the resumptions notify() queued, and those they queue in turn, for `turns` turns and
  // nothing else of the event loop: an owner's end lets the waits it woke finish while it is
  // still being taken down (after it, no turn of the loop may come).
  static void deliverQueued(int turns) {
    auto* app = QCoreApplication::instance();
    if (!app) return;
    for (int turn = 0; turn < turns; ++turn) {
      QCoreApplication::sendPostedEvents(app, QEvent::MetaCall);
    }
  }
  bool isSet() const { return m_set; }

  auto operator co_await() {
    struct Awaiter {
      Wakeup& wakeup;
      bool await_ready() const noexcept { return wakeup.m_set; }
      void await_suspend(std::coroutine_handle<> handle) noexcept { wakeup.m_waiter = handle; }
      void await_resume() const noexcept {}
    };
    return Awaiter{*this};
  }

 private:
  bool m_set = false;
  std::coroutine_handle<> m_waiter;
};

}  // namespace tarvio::support
