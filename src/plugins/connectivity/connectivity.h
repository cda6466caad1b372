#pragma once

#include <string_view>

#include "frame/plugin_services.h"
#include "plugins/plugin_names.h"
#include "plugins/plugin_registrar.h"

namespace tarvio::plugins {

enum class ConnectionKind { none, wifi, ethernet, mobile, other };

// The network the device is on, from the platform's network information.
class Connectivity : public frame::PluginService {
 public:
  // `other` when the platform cannot tell the medium of a working connection.
  ConnectionKind current() const;
};

void registerConnectivityPlugin(PluginRegistrar& registrar);

}  // namespace tarvio::plugins
