#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/json/value.h"

namespace tarvio::panel {

// The panel's answer to a user-data push.
struct UserSyncPushResponse {
  std::int64_t serverRev = 0;
  std::vector<std::string> merged{};  // section names the panel merged

  // Reads the envelope's "data" object; never fails.
  static UserSyncPushResponse fromJson(const support::json::Value& data);

  bool operator==(const UserSyncPushResponse&) const = default;
};

}  // namespace tarvio::panel
