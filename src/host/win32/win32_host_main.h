#pragma once

#include <span>
#include <string>
#include <vector>

#include "host/win32/win32_host_plugins.h"

namespace tarvio::host::win32 {

class EngineEmbedding;

// The host from the project onwards: the window with the engine and `plugins`, then the message
// loop. 0 after the window closed; 1 when the window or the engine cannot be made (no window was
// shown) or the message loop fails; else the code the engine quit the loop with.
int runHostMain(EngineEmbedding& embedding, std::vector<std::string> arguments,
                std::span<const Win32HostPlugin> plugins = win32HostPlugins());

}  // namespace tarvio::host::win32
