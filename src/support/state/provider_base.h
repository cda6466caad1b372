#pragma once

#include <memory>
#include <string>

namespace tarvio::support::state {

class ProviderContainer;
class ProviderNode;

// The identity of a provider. A provider object is a description; each container creates its
// own node of it on first use. Auto-dispose providers are destroyed once nothing listens.
class ProviderBase {
 public:
  ProviderBase(std::string name, bool autoDispose)
      : m_name(std::move(name)), m_autoDispose(autoDispose) {}
  ProviderBase(const ProviderBase&) = delete;
  ProviderBase& operator=(const ProviderBase&) = delete;
  virtual ~ProviderBase() = default;

  const std::string& name() const { return m_name; }
  bool autoDispose() const { return m_autoDispose; }

 private:
  std::string m_name;
  bool m_autoDispose;
};

}  // namespace tarvio::support::state
