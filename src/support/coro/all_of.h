#pragma once

#include <exception>
#include <utility>
#include <vector>

#include <QCoro/QCoroTask>

namespace tarvio::support {

// Awaits tasks already started (so they run together), in order; the first failure is passed on
// once all have ended, so none is left running behind the caller.
inline QCoro::Task<void> allOf(std::vector<QCoro::Task<void>> tasks) {
  std::exception_ptr failure;
  for (auto& task : tasks) {
    try {
      co_await std::move(task);
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace tarvio::support
