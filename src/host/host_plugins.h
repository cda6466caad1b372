#pragma once

#include <span>
#include <string_view>

#include "plugins/plugin_registrar.h"

namespace tarvio::host {

class PluginRegistry;

struct HostPlugin {
  std::string_view registrarName;
  plugins::RegisterPlugin registerPlugin;
};

// The ten plug-ins in registration order, which is the order of their registrar names.
std::span<const HostPlugin> hostPlugins();

// For each plug-in: its registrar by name, then its registration function with that registrar.
void registerHostPlugins(PluginRegistry& registry);

}  // namespace tarvio::host
