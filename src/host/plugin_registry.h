#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frame/plugin_services.h"
#include "host/host_plugin_registrar.h"

namespace tarvio::host {

// The plug-ins' registrars and the services they published, for the window they serve. Services
// go before the window does: the registry lives inside the window's lifetime.
class PluginRegistry : public frame::PluginServices {
 public:
  // Called with each registrar name when a plug-in asks for its registrar.
  using RegistrarObserver = std::function<void(std::string_view name)>;

  explicit PluginRegistry(QQuickWindow& window, RegistrarObserver observer = {});
  ~PluginRegistry() override;

  plugins::PluginRegistrar& registrar(std::string_view name);

  frame::PluginService* find(std::string_view registrarName) const override;
  std::vector<std::string> names() const override;

 private:
  struct Entry {
    std::string name;
    std::unique_ptr<frame::PluginService> service;
  };

  void publish(const std::string& name, std::unique_ptr<frame::PluginService> service);

  QQuickWindow& m_window;
  RegistrarObserver m_observer;
  std::vector<std::unique_ptr<HostPluginRegistrar>> m_registrars;
  std::vector<Entry> m_services;
};

}  // namespace tarvio::host
