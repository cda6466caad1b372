#pragma once

#include <vector>

#include "data/records/account.h"
#include "data/records/player_auth_response.h"
#include "panel/backend/iptv_backend_endpoint.h"

namespace tarvio::panel {

// The signed-in session: the account (with the panel's latest server information), the panel's
// login answer, and the streaming endpoints given to the login (empty after a restore or
// refresh). The answer echoes the password: never log the session whole.
struct AccountSession {
  data::Account account;
  data::PlayerAuthResponse auth;
  std::vector<IptvBackendEndpoint> endpoints;

  bool operator==(const AccountSession&) const = default;
};

}  // namespace tarvio::panel
