#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <QCoro/QCoroTask>

#include "support/state/async_value.h"
#include "support/state/built_provider.h"
#include "support/state/provider_container.h"
#include "support/state/provider_override.h"
#include "support/state/ref.h"
#include "support/state/value_node.h"

namespace tarvio::support::state {

namespace detail {

// Awaits one build's task and hands its outcome to publish(), unless the node has gone or built
// again meanwhile (the late result of an older build is dropped).
template <typename T>
using Publish = std::function<void(std::optional<T>, std::exception_ptr)>;

template <typename T>
QCoro::Task<void> settleBuild(QCoro::Task<T> task, std::weak_ptr<ProviderNode*> token,
                              std::uint64_t generation, Publish<T> publish) {
  std::optional<T> value;
  std::exception_ptr error;
  try {
    value.emplace(co_await std::move(task));
  } catch (...) {
    error = std::current_exception();
  }
  auto alive = token.lock();
  if (!alive || (*alive)->generation() != generation) co_return;
  publish(std::move(value), error);
}

}  // namespace detail

// A provider of a value that arrives later: AsyncValue<T> is loading (with the last value),
// then data or error. Rebuilds and invalidate() run the task again.
template <typename T>
class FutureProvider : public BuiltProvider<std::function<QCoro::Task<T>(Ref&)>> {
 public:
  using Data = T;
  using Value = AsyncValue<T>;
  using Builder = std::function<QCoro::Task<T>(Ref&)>;

  class Node : public ValueNode<AsyncValue<T>> {
   public:
    Node(ProviderContainer& container, const ProviderBase& provider, const Builder& builder)
        : ValueNode<AsyncValue<T>>(container, provider), m_builder(builder), m_ref(*this) {}

   protected:
    void build() override {
      std::optional<T> last;
      if (this->hasValue()) last = this->value().value();
      this->setValue(AsyncValue<T>::loading(last));
      detail::Publish<T> publish = [this, last](std::optional<T> value, std::exception_ptr error) {
        this->setValue(error ? AsyncValue<T>::failure(error, last)
                             : AsyncValue<T>::data(std::move(*value)));
      };
      detail::settleBuild(m_builder(m_ref), this->token(), this->generation(), std::move(publish));
    }

   private:
    const Builder& m_builder;
    Ref m_ref;
  };

  FutureProvider(std::string name, Builder builder, bool autoDispose = false)
      : BuiltProvider<Builder>(std::move(name), std::move(builder), autoDispose) {}
};

}  // namespace tarvio::support::state
