#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include <QCoro/QCoroTask>

namespace tarvio::playback::testing {

// The outcome of a task started on the fake timeline, which the test advances by hand
// (blockingWait would spin forever there).
template <typename T>
struct Launched {
  bool done = false;
  std::exception_ptr error;
  std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};

  // Rethrows the task's failure.
  void rethrow() const {
    if (error) std::rethrow_exception(error);
  }
};

namespace detail {
template <typename T>
QCoro::Task<void> drive(QCoro::Task<T> task, std::shared_ptr<Launched<T>> out) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await std::move(task);
      out->value = true;
    } else {
      out->value = co_await std::move(task);
    }
  } catch (...) {
    out->error = std::current_exception();
  }
  out->done = true;
}
}  // namespace detail

// Starts the task now; it runs to its first wait at once.
template <typename T>
std::shared_ptr<Launched<T>> launch(QCoro::Task<T> task) {
  auto out = std::make_shared<Launched<T>>();
  detail::drive<T>(std::move(task), out);
  return out;
}

}  // namespace tarvio::playback::testing
