#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <QDateTime>

#include "support/json/value.h"

namespace tarvio::data {

// The panel's user_info object: the account as the panel sees it. Also built directly for an
// offline session. Holds the password the panel echoes: never log or show the record whole.
struct UserInfo {
  std::string username;
  std::string password;
  std::int64_t auth = 0;
  std::string status;
  std::int64_t expDate = 0;  // Unix seconds; 0 when unknown
  bool isTrial = false;
  std::int64_t activeCons = 0;
  std::int64_t maxConnections = 0;

  // Throws support::json::JsonTypeError when username, password, status or message hold another
  // kind than text; the numbers are read leniently. An absent value reads as all defaults.
  static UserInfo fromJson(const support::json::Value& v);
  // None when expDate is below 1; else the local date and time of expDate.
  std::optional<QDateTime> expirationDate() const;
  bool operator==(const UserInfo&) const = default;
};

}  // namespace tarvio::data
