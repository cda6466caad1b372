#pragma once

#include <span>
#include <string_view>

#include "host/win32/engine_view_controller.h"

namespace tarvio::host::win32 {

struct Win32HostPlugin {
  std::string_view registrarName;
  void (*registerPlugin)(EnginePluginRegistrar& registrar);
};

// The ten plug-ins in registration order. Their Windows libraries are built over the UI engine,
// which this build has not: each registration function here registers nothing.
std::span<const Win32HostPlugin> win32HostPlugins();

// For each plug-in: the engine's registrar of its name, then its registration function.
void registerHostPlugins(EngineViewController& engine, std::span<const Win32HostPlugin> plugins);

}  // namespace tarvio::host::win32
