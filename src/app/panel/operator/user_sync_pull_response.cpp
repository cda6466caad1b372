/*
 * Turns the "data" object of a pull answer into plain structs, dropping sections and rows that are
 * not JSON objects.
 */
#include "panel/operator/user_sync_pull_response.h"

#include "support/json/lenient.h"

namespace tarvio::panel {

using namespace support::json;

UserSyncSectionPayload UserSyncSectionPayload::fromJson(const Value& section) {
  UserSyncSectionPayload s{.updatedAt = asInt(section, "updated_at")};
  for (const Value row : section["data"].elements()) {
    // Rows stay JSON text for user-data sync to interpret: [{"a":1}, 5] gives one row.
    if (row.isObject()) s.rows.push_back(row.toJsonText());
  }
  return s;
}

UserSyncPullResponse UserSyncPullResponse::fromJson(const Value& data) {
  UserSyncPullResponse r{.serverRev = asInt(data, "server_rev")};
  for (const auto& member : data["sections"].members()) {
    if (member.value.isObject()) {
      r.sections[std::string(member.key)] = UserSyncSectionPayload::fromJson(member.value);
    }
  }
  return r;
}

}  // namespace tarvio::panel
