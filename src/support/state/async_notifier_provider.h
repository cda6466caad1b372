/*
 * Keeps one notifier per node and mirrors its state into the node's value. Each rebuild publishes
 * loading, starts the notifier's build() and hands the outcome back through publishOutcome; the
 * listener added in the constructor copies the notifier's state into the node whenever it is
 * called.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "support/state/async_notifier.h"
#include "support/state/built_provider.h"
#include "support/state/future_provider.h"
#include "support/state/provider_container.h"
#include "support/state/provider_override.h"
#include "support/state/ref.h"
#include "support/state/value_node.h"

namespace tarvio::support::state {

// A provider of an AsyncNotifier N: made once, its build() re-run on every rebuild; a late
// build result is dropped when another build started meanwhile.
template <typename N>
class AsyncNotifierProvider : public BuiltProvider<std::function<std::unique_ptr<N>()>> {
 public:
  using Data = typename N::Data;
  using Value = AsyncValue<Data>;
  using Builder = std::function<std::unique_ptr<N>()>;

  class Node : public ValueNode<Value> {
   public:
    Node(ProviderContainer& container, const ProviderBase& provider, const Builder& builder)
        : ValueNode<Value>(container, provider), m_notifier(builder()), m_ref(*this) {
      m_listener = m_notifier->addListener([this] { this->setValue(m_notifier->state()); });
    }
    // The listener captures this node. The notifier is still alive here, since members are
    // destroyed after the destructor body.
    ~Node() override { m_notifier->removeListener(m_listener); }

    N& notifier() const { return *m_notifier; }

   protected:
    void build() override {
      // Has to come before build(): published later, loading would overwrite a state the notifier
      // set while building.
      m_notifier->publishLoading();
      // The callback holds a plain pointer and does not own the notifier, so it must not run once
      // the node is gone.
      auto* notifier = m_notifier.get();
      detail::Publish<Data> publish = [notifier](std::optional<Data> value,
                                                 std::exception_ptr error) {
        notifier->publishOutcome(std::move(value), error);
      };
      detail::settleBuild(m_notifier->build(m_ref), this->token(), this->generation(),
                          std::move(publish));
    }

   private:
    std::unique_ptr<N> m_notifier;
    Ref m_ref;
    ChangeNotifier::ListenerId m_listener = 0;
  };

  AsyncNotifierProvider(std::string name, Builder builder, bool autoDispose = false)
      : BuiltProvider<Builder>(std::move(name), std::move(builder), autoDispose) {}
};

}  // namespace tarvio::support::state
