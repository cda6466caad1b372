#include "support/coro/off_loop.h"

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include <QThread>

#include "support/coro/blocking_wait.h"

namespace tarvio::support {
namespace {

struct Ran {
  std::unique_ptr<std::string> value;  // only movable
  bool workOffTheCaller = false;
  bool resumedOnTheCaller = false;
};

QCoro::Task<Ran> runOnce(bool fail) {
  QThread* const caller = QThread::currentThread();
  Ran ran;
  auto work = [caller, fail, held = std::make_unique<std::string>("decoded")]() mutable {
    if (fail) throw std::runtime_error("unreadable");
    return std::make_pair(QThread::currentThread() != caller, std::move(held));
  };
  auto running = offLoop(std::move(work));
  auto [off, value] = co_await std::move(running);
  ran.workOffTheCaller = off;
  ran.value = std::move(value);
  ran.resumedOnTheCaller = QThread::currentThread() == caller;
  co_return ran;
}

// The work runs on the pool and hands a value that cannot be copied back to the caller's
// thread; what it throws is rethrown there.
TEST(OffLoop, RunsOnThePoolResumesOnTheCallerAndRethrows) {
  Ran ran = blockingWait(runOnce(false));
  EXPECT_TRUE(ran.workOffTheCaller);
  EXPECT_TRUE(ran.resumedOnTheCaller);
  ASSERT_TRUE(ran.value);
  EXPECT_EQ(*ran.value, "decoded");
  EXPECT_THROW(blockingWait(runOnce(true)), std::runtime_error);
}

QCoro::Task<std::string> waitOn(QFuture<OffLoopOutcome<std::string>> future) {
  const OffLoopOutcome<std::string> outcome = co_await future;
  if (outcome.error) std::rethrow_exception(outcome.error);
  co_return std::string(*outcome.value);
}

// One started piece of work, awaited by several callers: each reads the one value, or each
// meets the one failure; the work ran once.
TEST(OffLoop, OneStartedWorkServesEveryWaiter) {
  auto runs = std::make_shared<std::atomic<int>>(0);
  for (const bool fail : {false, true}) {
    SCOPED_TRACE(fail);
    runs->store(0);
    const QFuture<OffLoopOutcome<std::string>> future = startOffLoop([runs, fail] {
      ++*runs;
      if (fail) throw std::runtime_error("no disk");
      return std::string("opened");
    });
    auto first = waitOn(future);
    auto second = waitOn(future);
    if (fail) {
      EXPECT_THROW(blockingWait(std::move(first)), std::runtime_error);
      EXPECT_THROW(blockingWait(std::move(second)), std::runtime_error);
    } else {
      EXPECT_EQ(blockingWait(std::move(first)), "opened");
      EXPECT_EQ(blockingWait(std::move(second)), "opened");
    }
    EXPECT_EQ(runs->load(), 1);
  }
}

}  // namespace
}  // namespace tarvio::support
