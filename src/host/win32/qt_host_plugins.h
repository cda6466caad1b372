#pragma once

#include <span>

#include "host/win32/win32_host_plugins.h"

namespace tarvio::host::win32 {

// The ten plug-ins in registration order, in their Windows forms, for Qt's engine: the host's
// plug-ins, with the window manager acting on the host's top-level window. A registrar of
// another engine gets nothing.
std::span<const Win32HostPlugin> qtHostPlugins();

}  // namespace tarvio::host::win32
