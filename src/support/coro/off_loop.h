#pragma once

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>

#include <QtConcurrent>

namespace tarvio::support {

// Runs `work` on the global thread pool and resumes the caller on its own thread's event loop
// once it is done; what `work` throws is rethrown there. For pure work on values `work` owns
// (captured by value or moved in): decoding or encoding a large list, never a member of an
// object the UI thread uses meanwhile.
template <typename F>
QCoro::Task<std::invoke_result_t<F&>> offLoop(F work) {
  using T = std::invoke_result_t<F&>;
  // Shared, so a value that cannot be copied passes through the future's copies.
  struct Outcome {
    std::shared_ptr<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr error;
  };
  // Held by the worker's task alone: what `work` owns goes with it, off the caller's thread.
  auto shared = std::make_shared<F>(std::move(work));
  QFuture<Outcome> future = QtConcurrent::run([shared = std::move(shared)] {
    Outcome outcome;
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
  Outcome outcome = co_await future;
  if (outcome.error) std::rethrow_exception(outcome.error);
  if constexpr (!std::is_void_v<T>) co_return std::move(*outcome.value);
}

}  // namespace tarvio::support
