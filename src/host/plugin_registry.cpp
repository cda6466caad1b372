/*
 * Keeps one registrar per name and the services published through them. A plug-in asks for its
 * registrar, publishes through it, and the registrar's callback brings the service back here,
 * where find() serves it by the same name. The list order of the services is their first
 * publication order, which names() reports and the destructor reverses.
 */
#include "host/plugin_registry.h"

#include <algorithm>

namespace tarvio::host {

PluginRegistry::PluginRegistry(QQuickWindow& window, RegistrarObserver observer)
    : m_window(window), m_observer(std::move(observer)) {}

PluginRegistry::~PluginRegistry() {
  // Last published, first gone: a later service may lean on an earlier one.
  while (!m_services.empty()) {
    // Done by hand because std::vector does not promise to destroy its elements back to front.
    m_services.pop_back();
  }
}

plugins::PluginRegistrar& PluginRegistry::registrar(std::string_view name) {
  // The observer hears of repeated requests too, before the lookup.
  if (m_observer) {
    m_observer(name);
  }
  const auto found =
      std::find_if(m_registrars.begin(), m_registrars.end(),
                   [name](const auto& registrar) { return registrar->name() == name; });
  if (found != m_registrars.end()) {
    return **found;
  }
  auto publishHere = [this](const std::string& registrarName,
                            std::unique_ptr<frame::PluginService> service) {
    publish(registrarName, std::move(service));
  };
  m_registrars.push_back(
      std::make_unique<HostPluginRegistrar>(std::string(name), m_window, std::move(publishHere)));
  // The reference stays valid as the list grows, since only the owning pointers move.
  return *m_registrars.back();
}

void PluginRegistry::publish(const std::string& name,
                             std::unique_ptr<frame::PluginService> service) {
  const auto found = std::find_if(m_services.begin(), m_services.end(),
                                  [&name](const Entry& entry) { return entry.name == name; });
  if (found != m_services.end()) {
    // The old service is destroyed here, so pointers to it from find() end, but the place is kept:
    // after A, B and A again, B still goes first at teardown.
    found->service = std::move(service);
    return;
  }
  m_services.push_back({name, std::move(service)});
}

frame::PluginService* PluginRegistry::find(std::string_view registrarName) const {
  const auto found =
      std::find_if(m_services.begin(), m_services.end(),
                   [registrarName](const Entry& entry) { return entry.name == registrarName; });
  // The caller borrows the pointer; null means nothing was published under the name.
  return found == m_services.end() ? nullptr : found->service.get();
}

std::vector<std::string> PluginRegistry::names() const {
  std::vector<std::string> result;
  result.reserve(m_services.size());
  for (const Entry& entry : m_services) {
    result.push_back(entry.name);
  }
  return result;
}

}  // namespace tarvio::host
