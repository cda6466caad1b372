#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include <QCoro/QCoroTask>

namespace tarvio::support {

// Awaits a task already started on `owner` while holding the owner: a step that outlives its
// caller (left behind by a time-out, or started without a wait) still has the object it runs on
// when its answer arrives.
template <typename T, typename Owner>
QCoro::Task<T> holding([[maybe_unused]] std::shared_ptr<Owner> owner, QCoro::Task<T> task) {
  if constexpr (std::is_void_v<T>) {
    co_await std::move(task);
  } else {
    co_return co_await std::move(task);
  }
}

}  // namespace tarvio::support
