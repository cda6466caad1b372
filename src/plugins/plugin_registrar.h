#pragma once

#include <memory>
#include <string_view>

#include "frame/plugin_services.h"

class QQuickWindow;

namespace tarvio::plugins {

// What the host hands one plug-in's registration function: the window it serves and the slot
// its service goes into, under the plug-in's registrar name.
class PluginRegistrar {
 public:
  virtual ~PluginRegistrar() = default;

  virtual std::string_view name() const = 0;
  virtual QQuickWindow& window() const = 0;
  // The service the application code reaches under this registrar's name.
  virtual void publish(std::unique_ptr<frame::PluginService> service) = 0;
};

// The registration function every plug-in library exports.
using RegisterPlugin = void (*)(PluginRegistrar& registrar);

}  // namespace tarvio::plugins
