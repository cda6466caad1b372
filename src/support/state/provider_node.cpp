/*
 * Keeps one node's listeners and runs its builds. A build collects subscriptions and disposal
 * callbacks, which the next build or the destructor drops. A changed value calls the listeners;
 * watching nodes mark themselves dirty there, and the container rebuilds them when the outermost
 * batch ends.
 */
#include "support/state/provider_node.h"

#include <algorithm>
#include <utility>

#include "support/http/request_scope.h"
#include "support/state/provider_base.h"
#include "support/state/provider_container.h"

namespace tarvio::support::state {

ProviderNode::ProviderNode(ProviderContainer& container, const ProviderBase& provider)
    : m_container(container),
      m_provider(provider),
      m_token(std::make_shared<ProviderNode*>(this)) {}

ProviderNode::~ProviderNode() {
  // Expired first, so async results that check the token find the node gone while disposal
  // callbacks run.
  m_token.reset();
  clearBuild();
}

Subscription ProviderNode::addListener(std::function<void()> listener) {
  const std::uint64_t id = m_nextListenerId++;
  m_listeners.emplace(id, std::make_shared<const std::function<void()>>(std::move(listener)));
  return Subscription(m_token, id);
}

void ProviderNode::removeListener(std::uint64_t id) {
  if (m_listeners.erase(id) == 0) return;
  if (m_listeners.empty() && m_provider.autoDispose()) {
    m_container.noteUnobserved(this);
    m_container.flushIfIdle();
  }
}

void ProviderNode::clearBuild() {
  // Closing a subscription may leave a dependency unobserved; the container collects it later.
  auto dependencies = std::exchange(m_dependencies, {});
  dependencies.clear();
  auto callbacks = std::exchange(m_onDispose, {});
  for (auto& callback : callbacks) callback();
}

void ProviderNode::rebuild() {
  m_container.beginBatch();
  m_dirty = false;
  clearBuild();
  ++m_generation;
  m_depth = 0;
  m_keepAlive = false;
  m_building = true;
  const http::RequestScope::Current requests(m_container.requests());
  try {
    build();
  } catch (...) {
    m_building = false;
    m_container.endBatch();
    throw;
  }
  m_building = false;
  m_container.endBatch();
}

void ProviderNode::markDirty() {
  if (m_building || m_dirty) return;
  m_dirty = true;
  m_container.queueDirty(this);
  m_container.flushIfIdle();
}

void ProviderNode::addDependency(Subscription subscription, int dependencyDepth) {
  m_dependencies.push_back(std::move(subscription));
  // Watching depths 0 and 2 gives 3, so a flush builds this node after both; Ref::listen passes
  // -1, which leaves the depth as it was.
  m_depth = std::max(m_depth, dependencyDepth + 1);
}

void ProviderNode::notifyChanged() {
  m_container.beginBatch();
  // Listeners may add or remove listeners: walk by id, each one present now at most once.
  const std::uint64_t last = m_nextListenerId;
  // With ids 1 to 3 present, last is 4: a listener added meanwhile gets 4 and waits for the next
  // change.
  for (auto it = m_listeners.begin(); it != m_listeners.end() && it->first < last;) {
    const std::uint64_t id = it->first;
    auto listener = it->second;  // held: the listener may close its own subscription
    (*listener)();
    // Searching by id works even when the listener erased its own entry.
    it = m_listeners.upper_bound(id);
  }
  m_container.endBatch();
}

}  // namespace tarvio::support::state
