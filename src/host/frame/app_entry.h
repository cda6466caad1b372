#pragma once

#include "frame/plugin_services.h"

class QQmlEngine;
class QQuickWindow;

namespace tarvio::frame {

// The exported name of the application library's default entry.
inline constexpr char kDefaultAppEntry[] = "tarvioAppMain";

}  // namespace tarvio::frame

extern "C" {
// The entry of the application library. It builds its root scene into `window` (hidden; the host
// shows it once the root is complete) with `engine`; `arguments` are the program's arguments in
// UTF-8 without the program path. Gives 0 when the root is built, anything else after logging
// why it is not.
using TarvioAppEntry = int (*)(QQmlEngine* engine, QQuickWindow* window, int argumentCount,
                               const char* const* arguments,
                               const tarvio::frame::PluginServices* services);
}
