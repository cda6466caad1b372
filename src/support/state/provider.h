#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "support/state/built_provider.h"
#include "support/state/provider_container.h"
#include "support/state/provider_override.h"
#include "support/state/ref.h"
#include "support/state/value_node.h"

namespace tarvio::support::state {

// A plain provider: a value computed from other providers, rebuilt when they change. Services
// are held as std::shared_ptr so every reader shares the one instance.
template <typename T>
class Provider : public BuiltProvider<std::function<T(Ref&)>> {
 public:
  using Value = T;
  using Builder = std::function<T(Ref&)>;

  class Node : public ValueNode<T> {
   public:
    Node(ProviderContainer& container, const ProviderBase& provider, const Builder& builder)
        : ValueNode<T>(container, provider), m_builder(builder), m_ref(*this) {}

   protected:
    void build() override { this->setValue(m_builder(m_ref)); }

   private:
    const Builder& m_builder;
    Ref m_ref;
  };

  Provider(std::string name, Builder builder, bool autoDispose = false)
      : BuiltProvider<Builder>(std::move(name), std::move(builder), autoDispose) {}
  ProviderOverride overrideWithValue(T value) const {
    return this->overrideWith([value](Ref&) { return value; });
  }
};

}  // namespace tarvio::support::state
