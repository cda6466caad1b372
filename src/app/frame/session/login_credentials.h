#pragma once

#include <optional>
#include <string>
#include <vector>

#include "panel/backend/iptv_backend_endpoint.h"

namespace tarvio::frame {

// What the sign-in step hands over. Endpoints given here are tried after the typed address; none
// means the operator's own backends.
struct LoginCredentials {
  std::string serverUrl;
  std::string username;
  std::string password;
  std::optional<std::string> displayName;
  std::vector<panel::IptvBackendEndpoint> endpoints;
};

}  // namespace tarvio::frame
