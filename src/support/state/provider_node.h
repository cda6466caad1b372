#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/state/subscription.h"

namespace tarvio::support::state {

class ProviderBase;
class ProviderContainer;

// One created provider inside a container: its listeners, the subscriptions its last build made,
// its disposal callbacks and a generation that grows with every build (late async results of an
// older build compare it and are dropped). Typed values live in ValueNode<T>.
class ProviderNode {
 public:
  ProviderNode(ProviderContainer& container, const ProviderBase& provider);
  ProviderNode(const ProviderNode&) = delete;
  ProviderNode& operator=(const ProviderNode&) = delete;
  virtual ~ProviderNode();

  const ProviderBase& provider() const { return m_provider; }
  ProviderContainer& container() const { return m_container; }
  std::uint64_t generation() const { return m_generation; }
  // Expires when the node is destroyed; async work holds it weakly.
  std::weak_ptr<ProviderNode*> token() const { return m_token; }
  int depth() const { return m_depth; }
  bool isDirty() const { return m_dirty; }
  bool isBuilding() const { return m_building; }
  bool hasListeners() const { return !m_listeners.empty(); }
  bool keptAlive() const { return m_keepAlive; }

  Subscription addListener(std::function<void()> listener);
  void removeListener(std::uint64_t id);

  // Runs the build again: drops the last build's subscriptions, runs its disposal callbacks,
  // advances the generation, then builds.
  void rebuild();
  // Marks the node for a rebuild in the container's next flush (ignored while it builds).
  void markDirty();

  // Used by Ref during a build.
  void addDependency(Subscription subscription, int dependencyDepth);
  void addDisposeCallback(std::function<void()> callback) {
    m_onDispose.push_back(std::move(callback));
  }
  void setKeepAlive() { m_keepAlive = true; }

 protected:
  // Builds the value (or starts building it) and publishes it through the typed node.
  virtual void build() = 0;
  // Tells listeners the value changed, then marks nodes that watch it.
  void notifyChanged();

 private:
  friend class ProviderContainer;
  void clearBuild();

  ProviderContainer& m_container;
  const ProviderBase& m_provider;
  std::shared_ptr<ProviderNode*> m_token;
  // Shared so a notification holds each listener without copying it (a selector's listener holds
  // its last value).
  std::map<std::uint64_t, std::shared_ptr<const std::function<void()>>> m_listeners;
  std::uint64_t m_nextListenerId = 1;
  std::vector<Subscription> m_dependencies;
  std::vector<std::function<void()>> m_onDispose;
  std::uint64_t m_generation = 0;
  int m_depth = 0;
  bool m_dirty = false;
  bool m_building = false;
  bool m_keepAlive = false;
};

}  // namespace tarvio::support::state
