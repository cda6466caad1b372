#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

#include "support/state/provider_base.h"
#include "support/state/provider_node.h"

namespace tarvio::support::state {

// A node with a value of type T and the value before its latest change.
template <typename T>
class ValueNode : public ProviderNode {
 public:
  using ProviderNode::ProviderNode;

  bool hasValue() const { return m_value.has_value(); }
  const T& value() const {
    if (!m_value) throw std::logic_error("provider " + provider().name() + " has no value yet");
    return *m_value;
  }
  const std::optional<T>& previous() const { return m_previous; }

  // Listener called with (previous, next) after each change.
  Subscription listenTyped(std::function<void(const std::optional<T>&, const T&)> listener) {
    return addListener([this, listener = std::move(listener)] { listener(m_previous, *m_value); });
  }

 protected:
  void setValue(T next) {
    m_previous = std::exchange(m_value, std::move(next));
    notifyChanged();
  }

 private:
  std::optional<T> m_value;
  std::optional<T> m_previous;
};

}  // namespace tarvio::support::state
