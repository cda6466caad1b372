#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/records/server_info.h"
#include "support/sqlite/statement.h"

namespace tarvio::data {

// A saved panel login: one row of accounts. The password is not part of it (it lives in the
// secure store).
struct Account {
  std::int64_t id = 0;
  std::string serverUrl;
  std::string username;
  std::string displayName;  // the user name when the column is NULL
  bool isActive = false;
  std::optional<std::int64_t> lastLoginAt;  // epoch ms
  std::optional<std::int64_t> expDate;      // Unix seconds, as the panel gave them
  std::optional<std::int64_t> maxConnections;
  std::optional<ServerInfo> serverInfo;  // not stored; from the panel's latest answer

  // Throws support::sqlite::SqliteTypeError when id is not an integer, server_url or username is
  // not text, or another column holds a kind it cannot hold.
  static Account fromMap(const support::sqlite::Row& row);
  // Keeps id, serverUrl, username, displayName and isActive; each given value replaces its field;
  // serverInfo is set to the one given (none clears it).
  Account copyWith(std::optional<std::int64_t> expDate = std::nullopt,
                   std::optional<std::int64_t> lastLoginAt = std::nullopt,
                   std::optional<std::int64_t> maxConnections = std::nullopt,
                   std::optional<ServerInfo> serverInfo = std::nullopt) const;
  bool operator==(const Account&) const = default;
};

}  // namespace tarvio::data
