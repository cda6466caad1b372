#pragma once

#include <string>

namespace tarvio::panel {

// The panel credentials of one request, built from the session: the panel's base address (not
// yet normalised), the user name and the password. Never log it whole.
struct XtreamCredentials {
  std::string serverUrl;
  std::string username;
  std::string password;

  bool operator==(const XtreamCredentials&) const = default;
};

}  // namespace tarvio::panel
