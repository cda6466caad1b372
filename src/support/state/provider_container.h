#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include <QCoro/QCoroTask>

#include "support/coro/wakeup.h"
#include "support/http/request_scope.h"
#include "support/state/provider_base.h"
#include "support/state/provider_node.h"
#include "support/state/provider_override.h"
#include "support/state/ref.h"
#include "support/state/subscription.h"

namespace tarvio::support::state {

// Owns one node per provider in use: creates it lazily on first use, keeps it for the
// container's life (auto-dispose ones until nothing listens), and rebuilds watchers when a value
// changes — each watcher once per change, lowest first, so a diamond rebuilds its bottom once.
class ProviderContainer {
 public:
  explicit ProviderContainer(std::vector<ProviderOverride> overrides = {});
  ProviderContainer(const ProviderContainer&) = delete;
  ProviderContainer& operator=(const ProviderContainer&) = delete;
  // Stops the requests of the clients its providers made (their waiters run to their end while
  // every node still exists), then disposes every node, the newest first, and lets the waits
  // that woke run to their end.
  ~ProviderContainer();

  template <typename P>
  typename P::Value read(const P& provider) {
    return freshNode(provider).value();
  }
  template <typename P>
  auto& notifier(const P& provider) {
    return freshNode(provider).notifier();
  }
  // listener(previous, next) after every change; with fireImmediately also now with no previous.
  template <typename P, typename F>
  Subscription listen(const P& provider, F listener, bool fireImmediately = false) {
    auto& node = freshNode(provider);
    using T = typename P::Value;
    std::function<void(const std::optional<T>&, const T&)> typed(std::move(listener));
    if (fireImmediately) typed(std::nullopt, node.value());
    return node.listenTyped(std::move(typed));
  }
  // Rebuilds the provider now (a failed future runs again); an unobserved auto-dispose one goes.
  template <typename P>
  void invalidate(const P& provider) {
    if (auto* node = existing(provider)) {
      node->markDirty();
      flushIfIdle();
    }
  }
  // The settled value of a future or async-notifier provider; rethrows its error. Ends with
  // std::runtime_error when the container goes first (the listener's end wakes the wait).
  template <typename P>
  QCoro::Task<typename P::Data> future(const P& provider) {
    auto wakeup = std::make_shared<Wakeup>();
    std::shared_ptr<void> ended(nullptr, [wakeup](void*) { wakeup->notify(); });
    auto subscription = listen(provider, [wakeup, ended = std::move(ended)](
                                             const auto&, const auto&) { wakeup->notify(); });
    for (;;) {
      const auto value = read(provider);
      if (!value.isLoading()) {
        if (value.hasError()) std::rethrow_exception(value.error());
        if (value.hasValue()) co_return *value.value();
      }
      co_await *wakeup;
      wakeup->reset();
      if (!subscription.isOpen()) throw std::runtime_error("The container ended before the value");
    }
  }

  // The requests of the clients made while a provider of this container builds.
  const http::RequestScope& requests() const { return m_requests; }

  bool contains(const ProviderBase& provider) const { return m_nodes.count(&provider) > 0; }
  std::size_t size() const { return m_nodes.size(); }

  // The node of a provider, created (and built) when missing. For Ref and the tests of this layer.
  template <typename P>
  typename P::Node& node(const P& provider) {
    if (auto* found = existing(provider)) return *found;
    const auto* builder = &provider.builder();
    auto o = m_overrides.find(&provider);
    if (o != m_overrides.end()) builder = static_cast<const typename P::Builder*>(o->second.get());
    auto created = std::make_unique<typename P::Node>(*this, provider, *builder);
    auto* raw = created.get();
    m_nodes.emplace(&provider, std::move(created));
    m_order.push_back(raw);
    try {
      raw->rebuild();
    } catch (...) {
      destroy(raw);
      throw;
    }
    if (provider.autoDispose()) m_unobserved.insert(raw);
    return *raw;
  }

 private:
  friend class ProviderNode;

  template <typename P>
  typename P::Node* existing(const P& provider) {
    auto it = m_nodes.find(&provider);
    return it == m_nodes.end() ? nullptr : static_cast<typename P::Node*>(it->second.get());
  }
  template <typename P>
  typename P::Node& freshNode(const P& provider) {
    auto& n = node(provider);
    if (n.isDirty() && !n.isBuilding()) n.rebuild();
    return n;
  }

  // Batches: changes inside one only mark nodes; the outermost end rebuilds them, then
  // disposes what nobody uses any more.
  void beginBatch() { ++m_batch; }
  void endBatch();
  void flushIfIdle();
  void queueDirty(ProviderNode* node) { m_dirty.push_back(node); }
  void noteUnobserved(ProviderNode* node) { m_unobserved.insert(node); }
  void flush();
  void collect();
  void destroy(ProviderNode* node);

  static constexpr int kEndTurns = 8;

  http::RequestScope m_requests;
  std::map<const ProviderBase*, std::unique_ptr<ProviderNode>> m_nodes;
  std::vector<ProviderNode*> m_order;
  std::map<const ProviderBase*, std::shared_ptr<const void>> m_overrides;
  std::vector<ProviderNode*> m_dirty;
  std::set<ProviderNode*> m_unobserved;
  int m_batch = 0;
  bool m_flushing = false;
  bool m_destroying = false;
};

template <typename P>
typename P::Value Ref::watch(const P& provider) {
  auto& c = container();
  auto& dep = c.node(provider);
  if (dep.isDirty() && !dep.isBuilding()) dep.rebuild();
  auto* self = &m_node;
  m_node.addDependency(dep.addListener([self] { self->markDirty(); }), dep.depth());
  return dep.value();
}

template <typename P, typename F>
auto Ref::select(const P& provider, F selector) {
  auto& c = container();
  auto& dep = c.node(provider);
  if (dep.isDirty() && !dep.isBuilding()) dep.rebuild();
  auto current = selector(dep.value());
  auto* self = &m_node;
  auto* source = &dep;
  m_node.addDependency(dep.addListener([self, source, selector, last = current]() mutable {
    auto next = selector(source->value());
    if (next == last) return;
    last = std::move(next);
    self->markDirty();
  }),
                       dep.depth());
  return current;
}

template <typename P>
typename P::Value Ref::read(const P& provider) {
  return container().read(provider);
}

template <typename P>
auto& Ref::notifier(const P& provider) {
  return container().notifier(provider);
}

template <typename P, typename F>
void Ref::listen(const P& provider, F listener) {
  auto& dep = container().node(provider);
  using T = typename P::Value;
  std::function<void(const std::optional<T>&, const T&)> typed(std::move(listener));
  m_node.addDependency(dep.listenTyped(std::move(typed)), -1);
}

}  // namespace tarvio::support::state
