#include "support/state/provider_container.h"

#include <algorithm>

namespace tarvio::support::state {

ProviderContainer::ProviderContainer(std::vector<ProviderOverride> overrides) {
  for (auto& o : overrides) m_overrides[o.provider] = std::move(o.builder);
}

ProviderContainer::~ProviderContainer() {
  m_requests.end();
  m_destroying = true;
  while (!m_order.empty()) destroy(m_order.back());
  // Waits the nodes' ends woke (a life token's, a listener's) end here, seeing their owner gone;
  // a step that read a provider once more meanwhile made a node that goes with the rest.
  Wakeup::deliverQueued(kEndTurns);
  while (!m_order.empty()) destroy(m_order.back());
}

void ProviderContainer::endBatch() {
  if (--m_batch == 0) flushIfIdle();
}

void ProviderContainer::flushIfIdle() {
  if (m_batch > 0 || m_flushing || m_destroying) return;
  flush();
}

void ProviderContainer::flush() {
  m_flushing = true;
  try {
    while (!m_dirty.empty()) {
      // The lowest dirty node first: what it watches is fresh before it builds.
      auto lowest = std::min_element(m_dirty.begin(), m_dirty.end(),
                                     [](auto* a, auto* b) { return a->depth() < b->depth(); });
      ProviderNode* node = *lowest;
      m_dirty.erase(lowest);
      if (node->isDirty()) node->rebuild();
    }
  } catch (...) {
    m_flushing = false;
    throw;
  }
  m_flushing = false;
  collect();
}

void ProviderContainer::collect() {
  while (!m_unobserved.empty() && !m_destroying) {
    ProviderNode* node = *m_unobserved.begin();
    m_unobserved.erase(m_unobserved.begin());
    if (node->hasListeners() || node->keptAlive() || node->isBuilding()) continue;
    destroy(node);
  }
}

void ProviderContainer::destroy(ProviderNode* node) {
  m_dirty.erase(std::remove(m_dirty.begin(), m_dirty.end(), node), m_dirty.end());
  m_unobserved.erase(node);
  m_order.erase(std::remove(m_order.begin(), m_order.end(), node), m_order.end());
  auto it = m_nodes.find(&node->provider());
  if (it == m_nodes.end()) return;
  auto owned = std::move(it->second);
  m_nodes.erase(it);
  ++m_batch;  // its disposal may leave others unobserved; collect them after
  owned.reset();
  --m_batch;
}

}  // namespace tarvio::support::state
