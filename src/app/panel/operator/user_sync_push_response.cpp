/*
 * Copies the server revision and the "merged" list out of a push answer, keeping the list's order
 * and repeats.
 */
#include "panel/operator/user_sync_push_response.h"

#include "support/json/lenient.h"

namespace tarvio::panel {

using namespace support::json;

UserSyncPushResponse UserSyncPushResponse::fromJson(const Value& data) {
  UserSyncPushResponse r{.serverRev = asInt(data, "server_rev")};
  for (const Value item : data["merged"].elements()) r.merged.push_back(textOf(item));
  return r;
}

}  // namespace tarvio::panel
