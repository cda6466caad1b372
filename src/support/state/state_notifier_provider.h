#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "support/state/built_provider.h"
#include "support/state/held_notifier_node.h"
#include "support/state/provider_container.h"
#include "support/state/ref.h"
#include "support/state/state_notifier.h"

namespace tarvio::support::state {

// A provider whose value is the state of a StateNotifier N; every assignment notifies watchers.
// A rebuild (when something the builder watched changed) makes a new notifier.
template <typename N>
class StateNotifierProvider : public BuiltProvider<std::function<std::unique_ptr<N>(Ref&)>> {
  static typename N::State stateOf(N& notifier) { return notifier.state(); }

 public:
  using Value = typename N::State;
  using Node = HeldNotifierNode<N, Value, &StateNotifierProvider::stateOf>;

  using BuiltProvider<std::function<std::unique_ptr<N>(Ref&)>>::BuiltProvider;
  StateNotifierProvider(std::string name, typename Node::Builder builder)
      : StateNotifierProvider(std::move(name), std::move(builder), false) {}
};

// A provider of a plain state that anyone may replace: notifier(p).set(value).
template <typename T>
class StateProvider : public StateNotifierProvider<StateController<T>> {
 public:
  using Initial = std::function<T(Ref&)>;

  StateProvider(std::string name, Initial initial, bool autoDispose = false)
      : StateNotifierProvider<StateController<T>>(
            std::move(name),
            [initial = std::move(initial)](Ref& ref) {
              return std::make_unique<StateController<T>>(initial(ref));
            },
            autoDispose) {}
  StateProvider(std::string name, T initial, bool autoDispose = false)
      : StateProvider(std::move(name), Initial([initial](Ref&) { return initial; }), autoDispose) {}

  ProviderOverride overrideWithValue(T value) const {
    return this->overrideWith(
        [value](Ref&) { return std::make_unique<StateController<T>>(value); });
  }
};

}  // namespace tarvio::support::state
