#pragma once

#include "plugins/plugin_registrar.h"

namespace tarvio::plugins {

// Publishes the frame's desktop window over the host's window (frame::QuickDesktopWindow). Its
// show is held until the host has seen the root scene complete.
void registerWindowManagerPlugin(PluginRegistrar& registrar);

}  // namespace tarvio::plugins
