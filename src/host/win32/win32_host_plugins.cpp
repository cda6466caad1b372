/*
 * Supplies a compile-time table that gives each plug-in name an empty registration function, and
 * runs such a table against an engine.
 */
#include "host/win32/win32_host_plugins.h"

#include <array>

#include "plugins/plugin_names.h"

namespace tarvio::host::win32 {

namespace {
void registerWithoutLibrary(EnginePluginRegistrar& /*registrar*/) {}

constexpr auto kPlugins = [] {
  std::array<Win32HostPlugin, plugins::kHostPluginNames.size()> table{};
  for (std::size_t i = 0; i < table.size(); ++i) {
    table[i] = {plugins::kHostPluginNames[i], registerWithoutLibrary};
  }
  return table;
}();
}  // namespace

std::span<const Win32HostPlugin> win32HostPlugins() { return kPlugins; }

// The registrar is requested from the engine even when the function ignores it, and the calls
// follow the order of the table.
void registerHostPlugins(EngineViewController& engine, std::span<const Win32HostPlugin> plugins) {
  for (const Win32HostPlugin& plugin : plugins) {
    plugin.registerPlugin(engine.registrarForName(plugin.registrarName));
  }
}

}  // namespace tarvio::host::win32
