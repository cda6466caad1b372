#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "support/state/change_notifier.h"
#include "support/state/ref.h"
#include "support/state/value_node.h"

namespace tarvio::support::state {

// The node of a provider that holds a listenable object N: each build makes a new object, and
// every notification of the object republishes valueOf(object).
template <typename N, typename V, V (*valueOf)(N&)>
class HeldNotifierNode : public ValueNode<V> {
 public:
  using Builder = std::function<std::unique_ptr<N>(Ref&)>;

  HeldNotifierNode(ProviderContainer& container, const ProviderBase& provider,
                   const Builder& builder)
      : ValueNode<V>(container, provider), m_builder(builder), m_ref(*this) {}
  ~HeldNotifierNode() override { release(); }

  N& notifier() const { return *m_object; }

 protected:
  void build() override {
    auto next = m_builder(m_ref);
    release();
    m_object = std::move(next);
    m_listener = m_object->addListener([this] { this->setValue(valueOf(*m_object)); });
    this->setValue(valueOf(*m_object));
  }

 private:
  void release() {
    if (m_object) m_object->removeListener(m_listener);
    m_object.reset();
  }

  const Builder& m_builder;
  Ref m_ref;
  std::unique_ptr<N> m_object;
  ChangeNotifier::ListenerId m_listener = 0;
};

}  // namespace tarvio::support::state
