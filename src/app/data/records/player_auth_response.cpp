/*
 * Reads the login answer by handing its two nested objects to their own readers, with the results
 * placed in member order, user before server.
 */
#include "data/records/player_auth_response.h"

#include "support/json/lenient.h"

namespace tarvio::data {

PlayerAuthResponse PlayerAuthResponse::fromJson(const support::json::Value& v) {
  namespace json = support::json;
  return {UserInfo::fromJson(json::object(v, "user_info")),
          ServerInfo::fromJson(json::object(v, "server_info"))};
}

}  // namespace tarvio::data
