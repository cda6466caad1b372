#pragma once

#include <functional>
#include <memory>

#include "support/state/built_provider.h"
#include "support/state/held_notifier_node.h"
#include "support/state/provider_container.h"
#include "support/state/ref.h"

namespace tarvio::support::state {

// A provider of a ChangeNotifier object N (value: N*); each notifyListeners() of the object
// rebuilds the providers that watch it and calls its listeners.
template <typename N>
class ChangeNotifierProvider : public BuiltProvider<std::function<std::unique_ptr<N>(Ref&)>> {
  static N* self(N& object) { return &object; }

 public:
  using Value = N*;
  using Node = HeldNotifierNode<N, N*, &ChangeNotifierProvider::self>;

  using BuiltProvider<std::function<std::unique_ptr<N>(Ref&)>>::BuiltProvider;
  ChangeNotifierProvider(std::string name, typename Node::Builder builder)
      : ChangeNotifierProvider(std::move(name), std::move(builder), false) {}
};

}  // namespace tarvio::support::state
