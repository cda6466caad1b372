#pragma once

#include "host/win32/engine_view_controller.h"
#include "plugins/plugin_registrar.h"

namespace tarvio::host::win32 {

// What a plug-in's registration function receives from Qt's engine: the plug-ins' own registrar
// of its name.
class QtEnginePluginRegistrar : public EnginePluginRegistrar {
 public:
  explicit QtEnginePluginRegistrar(plugins::PluginRegistrar& registrar) : m_registrar(registrar) {}

  plugins::PluginRegistrar& registrar() const { return m_registrar; }

 private:
  plugins::PluginRegistrar& m_registrar;
};

}  // namespace tarvio::host::win32
