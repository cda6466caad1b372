#pragma once

#include <functional>

#include <QString>
#include <QVariant>

#include "frame/plugin_services.h"

namespace tarvio::frame {

// The host's native plug-ins as the application code reaches them: one call by channel and
// method with encoded arguments, answering the encoded result. Unset: no plug-ins.
struct PlatformServices {
  std::function<QVariant(const QString& channel, const QString& method, const QVariant& arguments)>
      invoke;
  // The host plug-ins' services by registrar name; none outside a host (tests).
  const PluginServices* plugins = nullptr;
  // The host's start timeline: a step of the start is done (unset outside a host).
  std::function<void(const char* step)> markStart;
};

}  // namespace tarvio::frame
