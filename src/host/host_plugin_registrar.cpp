/*
 * Passes each published service, ownership included, to the callback given at construction,
 * together with the registrar's fixed name.
 */
#include "host/host_plugin_registrar.h"

namespace tarvio::host {

HostPluginRegistrar::HostPluginRegistrar(std::string name, QQuickWindow& window, Publish publish)
    : m_name(std::move(name)), m_window(window), m_publish(std::move(publish)) {}

void HostPluginRegistrar::publish(std::unique_ptr<frame::PluginService> service) {
  m_publish(m_name, std::move(service));
}

}  // namespace tarvio::host
