#include "support/coro/with_timeout.h"

#include <chrono>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "support/coro/blocking_wait.h"
#include "support/coro/wakeup.h"

using namespace tarvio;
using namespace std::chrono_literals;

namespace {

// Work that ends only when told to stop (as a cancelled request does, a loop turn later), or
// never when it ignores that.
struct Work {
  support::Wakeup stopped;
  bool ended = false;
};

QCoro::Task<int> runUntilStopped(std::shared_ptr<Work> work) {
  co_await work->stopped;
  work->ended = true;
  co_return 1;
}

}  // namespace

TEST(WithTimeout, AStoppedTaskHasEndedWhenTheTimeOutIsThrown) {
  struct Case {
    const char* name;
    bool stopsOnTimeout;
    bool endedAtThrow;
  };
  for (const Case& c : {Case{"stops when asked", true, true}, Case{"ignores it", false, false}}) {
    SCOPED_TRACE(c.name);
    auto work = std::make_shared<Work>();
    const bool stops = c.stopsOnTimeout;
    std::function<void()> onTimeout = [work, stops] {
      if (stops) work->stopped.notify();
    };
    QElapsedTimer timer;
    timer.start();
    EXPECT_THROW(support::blockingWait(
                     support::withTimeout(runUntilStopped(work), 50ms, "t", onTimeout, 300ms)),
                 support::TimeoutError);
    EXPECT_EQ(work->ended, c.endedAtThrow);
    // Work that ignores the stop is given up after the grace, not waited on for ever.
    EXPECT_LT(timer.elapsed(), 2000);
    // Lets an ignored task end before the test does.
    work->stopped.notify();
    for (int turn = 0; turn < 100 && !work->ended; ++turn) QCoreApplication::processEvents();
    EXPECT_TRUE(work->ended);
  }
}
