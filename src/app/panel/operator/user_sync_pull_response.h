#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "support/json/value.h"

namespace tarvio::panel {

// One synced section as the panel sends it. Its meaning belongs to user-data sync.
struct UserSyncSectionPayload {
  std::int64_t updatedAt = 0;
  std::vector<std::string> rows{};  // each a JSON object, compact

  static UserSyncSectionPayload fromJson(const support::json::Value& section);

  bool operator==(const UserSyncSectionPayload&) const = default;
};

// The panel's answer to a user-data pull.
struct UserSyncPullResponse {
  std::int64_t serverRev = 0;
  std::map<std::string, UserSyncSectionPayload> sections{};  // only entries that are objects

  // Reads the envelope's "data" object; never fails.
  static UserSyncPullResponse fromJson(const support::json::Value& data);

  bool operator==(const UserSyncPullResponse&) const = default;
};

}  // namespace tarvio::panel
