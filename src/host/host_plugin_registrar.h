#pragma once

#include <functional>
#include <memory>
#include <string>

#include "plugins/plugin_registrar.h"

namespace tarvio::host {

// One plug-in's registrar: hands what it publishes to `publish`, under its name.
class HostPluginRegistrar : public plugins::PluginRegistrar {
 public:
  using Publish =
      std::function<void(const std::string& name, std::unique_ptr<frame::PluginService>)>;

  HostPluginRegistrar(std::string name, QQuickWindow& window, Publish publish);

  std::string_view name() const override { return m_name; }
  QQuickWindow& window() const override { return m_window; }
  void publish(std::unique_ptr<frame::PluginService> service) override;

 private:
  std::string m_name;
  QQuickWindow& m_window;
  Publish m_publish;
};

}  // namespace tarvio::host
