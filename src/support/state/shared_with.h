#pragma once

#include <memory>
#include <tuple>
#include <utility>

namespace tarvio::support::state {

// Shares an object that borrows others: the returned pointer keeps the borrowed ones alive until
// the object is gone (providers hand out services that borrow other providers' services).
template <typename T, typename... Borrowed>
std::shared_ptr<T> sharedWith(std::unique_ptr<T> object, std::shared_ptr<Borrowed>... borrowed) {
  auto keep = std::make_tuple(std::move(borrowed)...);
  return std::shared_ptr<T>(object.release(), [keep = std::move(keep)](T* p) { delete p; });
}

}  // namespace tarvio::support::state
