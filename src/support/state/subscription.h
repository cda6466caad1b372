#pragma once

#include <cstdint>
#include <memory>

namespace tarvio::support::state {

class ProviderNode;

// An open listener on a provider; closing it (or destroying it) removes the listener. Holding one
// keeps an auto-dispose provider alive. Movable, not copyable.
class Subscription {
 public:
  Subscription() = default;
  Subscription(std::weak_ptr<ProviderNode*> node, std::uint64_t id)
      : m_node(std::move(node)), m_id(id) {}
  Subscription(Subscription&& other) noexcept;
  Subscription& operator=(Subscription&& other) noexcept;
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { close(); }

  void close();
  bool isOpen() const { return !m_node.expired(); }

 private:
  std::weak_ptr<ProviderNode*> m_node;
  std::uint64_t m_id = 0;
};

}  // namespace tarvio::support::state
