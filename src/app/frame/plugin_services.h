#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tarvio::frame {

// A service a host plug-in publishes for the application code.
class PluginService {
 public:
  virtual ~PluginService() = default;
};

// The host plug-ins' services by registrar name, as the application code receives them.
class PluginServices {
 public:
  virtual ~PluginServices() = default;

  // None when no plug-in published a service under the name.
  virtual PluginService* find(std::string_view registrarName) const = 0;
  // The registrar names in the order the plug-ins were registered.
  virtual std::vector<std::string> names() const = 0;

  // The service under `registrarName` as the type its plug-in publishes (the name fixes it).
  template <typename Service>
  Service* get(std::string_view registrarName) const {
    return static_cast<Service*>(find(registrarName));
  }
};

}  // namespace tarvio::frame
