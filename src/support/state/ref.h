#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "support/state/provider_node.h"

namespace tarvio::support::state {

class ProviderContainer;

// What a provider's build sees: it watches, selects, reads and listens to other providers and
// registers disposal callbacks. Watches and listens last until the next build or disposal.
class Ref {
 public:
  explicit Ref(ProviderNode& node) : m_node(node) {}
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;

  // The provider's value; this provider is rebuilt whenever it changes.
  template <typename P>
  typename P::Value watch(const P& provider);
  // A part of the provider's value; this provider is rebuilt only when that part changes (==).
  template <typename P, typename F>
  auto select(const P& provider, F selector);
  // The value once, without a dependency.
  template <typename P>
  typename P::Value read(const P& provider);
  template <typename P>
  auto& notifier(const P& provider);
  // Calls listener(previous, next) on each change until the next build.
  template <typename P, typename F>
  void listen(const P& provider, F listener);

  void onDispose(std::function<void()> callback) { m_node.addDisposeCallback(std::move(callback)); }
  // Keeps an auto-dispose provider alive while no one listens (until its next build).
  void keepAlive() { m_node.setKeepAlive(); }
  void invalidateSelf() { m_node.markDirty(); }
  std::uint64_t generation() const { return m_node.generation(); }
  std::weak_ptr<ProviderNode*> token() const { return m_node.token(); }
  ProviderContainer& container() const { return m_node.container(); }

 private:
  ProviderNode& m_node;
};

}  // namespace tarvio::support::state
