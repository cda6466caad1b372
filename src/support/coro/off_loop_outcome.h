#pragma once

#include <exception>
#include <memory>
#include <type_traits>

namespace tarvio::support {

// What a piece of work run by startOffLoop (off_loop.h) gave: its value (shared, so a value that
// cannot be copied passes through the future's copies, and several waiters read one value) or
// what it threw.
template <typename T>
struct OffLoopOutcome {
  std::shared_ptr<std::conditional_t<std::is_void_v<T>, bool, T>> value;
  std::exception_ptr error;
};

}  // namespace tarvio::support
