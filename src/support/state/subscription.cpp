/*
 * Moves and closes a listener registration through a weak pointer, so a close after that pointer
 * has expired does nothing.
 */
#include "support/state/subscription.h"

#include <utility>

#include "support/state/provider_node.h"

namespace tarvio::support::state {

Subscription::Subscription(Subscription&& other) noexcept
    : m_node(std::move(other.m_node)), m_id(std::exchange(other.m_id, 0)) {
  other.m_node.reset();
}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
  if (this != &other) {
    // Removes the listener held so far; overwriting the handle first would leave it registered
    // with nothing to remove it.
    close();
    m_node = std::move(other.m_node);
    other.m_node.reset();
    m_id = std::exchange(other.m_id, 0);
  }
  return *this;
}

void Subscription::close() {
  if (auto node = m_node.lock()) (*node)->removeListener(m_id);
  m_node.reset();
}

}  // namespace tarvio::support::state
