#pragma once

#include "data/records/server_info.h"
#include "data/records/user_info.h"
#include "support/json/value.h"

namespace tarvio::data {

// The panel's answer to the login request of the player API.
struct PlayerAuthResponse {
  UserInfo userInfo;
  ServerInfo serverInfo;

  // user_info and server_info must be objects or absent (absent reads as all defaults); another
  // kind, or a breach inside them, throws support::json::JsonTypeError.
  static PlayerAuthResponse fromJson(const support::json::Value& v);
  bool operator==(const PlayerAuthResponse&) const = default;
};

}  // namespace tarvio::data
