#pragma once

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>

#include <QtConcurrent>

#include "support/coro/off_loop_outcome.h"

namespace tarvio::support {

// Starts `work` on the global thread pool; the future it gives may be awaited by several callers
// (one open that every concurrent caller waits on). The same rules as offLoop hold for `work`.
template <typename F>
QFuture<OffLoopOutcome<std::invoke_result_t<F&>>> startOffLoop(F work) {
  using T = std::invoke_result_t<F&>;
  // Held by the worker's task alone: what `work` owns goes with it, off the caller's thread.
  auto shared = std::make_shared<F>(std::move(work));
  return QtConcurrent::run([shared = std::move(shared)] {
    OffLoopOutcome<T> outcome;
    try {
      if constexpr (std::is_void_v<T>) {
        (*shared)();
      } else {
        outcome.value = std::make_shared<T>((*shared)());
      }
    } catch (...) {
      outcome.error = std::current_exception();
    }
    return outcome;
  });
}

// Runs `work` on the global thread pool and resumes the caller on its own thread's event loop
// once it is done; what `work` throws is rethrown there. For pure work on values `work` owns
// (captured by value or moved in): decoding or encoding a large list, never a member of an
// object the UI thread uses meanwhile.
template <typename F>
QCoro::Task<std::invoke_result_t<F&>> offLoop(F work) {
  using T = std::invoke_result_t<F&>;
  const QFuture<OffLoopOutcome<T>> future = startOffLoop(std::move(work));
  OffLoopOutcome<T> outcome = co_await future;
  if (outcome.error) std::rethrow_exception(outcome.error);
  if constexpr (!std::is_void_v<T>) co_return std::move(*outcome.value);
}

}  // namespace tarvio::support
