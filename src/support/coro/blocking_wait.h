#pragma once

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

#include <QCoro/QCoroTask>

namespace tarvio::support {

// Runs a coroutine to completion on a nested event loop and returns its value or rethrows its
// exception. For tools, tests and benchmarks only: product code awaits instead.
// (QCoro::waitFor alone never returns when the awaited task throws.)
template <typename T>
T blockingWait(QCoro::Task<T>&& task) {
  std::exception_ptr error;
  std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
  auto run = [&]() -> QCoro::Task<void> {
    try {
      if constexpr (std::is_void_v<T>) {
        co_await std::move(task);
      } else {
        value.emplace(co_await std::move(task));
      }
    } catch (...) {
      error = std::current_exception();
    }
  };
  QCoro::waitFor(run());
  if (error) std::rethrow_exception(error);
  if constexpr (!std::is_void_v<T>) return std::move(*value);
}

}  // namespace tarvio::support
