#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "panel/backend/iptv_backend_endpoint.h"
#include "support/json/value.h"

namespace tarvio::panel {

// The route catalogue as the operator panel publishes it.
struct IptvRoutesApiPayload {
  std::int64_t routesVersion = 0;
  std::optional<std::string> updatedAt{};  // the panel's update time, as text
  // Routes whose base address is not an http or https address are dropped and logged.
  std::vector<IptvBackendEndpoint> routes{};

  // Reads the envelope's "data" object. Throws JsonTypeError when a route holds a key of the
  // wrong kind.
  static IptvRoutesApiPayload fromJson(const support::json::Value& data);

  bool operator==(const IptvRoutesApiPayload&) const = default;
};

}  // namespace tarvio::panel
