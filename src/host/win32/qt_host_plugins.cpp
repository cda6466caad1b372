/*
 * Builds at compile time a table that pairs each name in kHostPluginNames with a registration
 * function for Qt's engine. Each function is its own instantiation of registerThroughQt, so a
 * plain function pointer carries its index. The window manager's entry publishes a
 * Win32DesktopWindow; the others go to the hostPlugins() entry at the same index, so that list and
 * kHostPluginNames must keep the same order.
 */
#include "host/win32/qt_host_plugins.h"

#include <array>
#include <memory>
#include <utility>

#include "host/host_plugins.h"
#include "host/win32/qt_engine_plugin_registrar.h"
#include "host/win32/win32_desktop_window.h"
#include "plugins/plugin_names.h"

namespace tarvio::host::win32 {

namespace {
void registerWin32WindowManager(plugins::PluginRegistrar& registrar) {
  auto window = std::make_unique<Win32DesktopWindow>(&registrar.window());
  // Shown once the root scene is complete, as on Linux.
  window->holdShow(true);
  // The hold has to be set before this line, since the pointer is given away here.
  registrar.publish(std::move(window));
}

// The host's plug-in at `index`, or the window manager's Windows form.
template <std::size_t index>
void registerThroughQt(EnginePluginRegistrar& engineRegistrar) {
  auto* qt = dynamic_cast<QtEnginePluginRegistrar*>(&engineRegistrar);
  if (qt == nullptr) return;
  if (plugins::kHostPluginNames[index] == plugins::kWindowManagerRegistrarName) {
    registerWin32WindowManager(qt->registrar());
  } else {
    hostPlugins()[index].registerPlugin(qt->registrar());
  }
}

template <std::size_t... index>
constexpr auto pluginTable(std::index_sequence<index...>) {
  return std::array<Win32HostPlugin, sizeof...(index)>{
      Win32HostPlugin{plugins::kHostPluginNames[index], registerThroughQt<index>}...};
}

constexpr auto kPlugins = pluginTable(std::make_index_sequence<plugins::kHostPluginNames.size()>());
}  // namespace

std::span<const Win32HostPlugin> qtHostPlugins() { return kPlugins; }

}  // namespace tarvio::host::win32
