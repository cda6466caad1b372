#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/records/user_info.h"

namespace tarvio::frame {

// The account summary of the profile and diagnostics screens.
struct AccountSnapshot {
  std::string panelStatus{};
  std::string packageLabel{};  // "Trial" or "Standard"
  std::string expiryLabel{};   // "dd-MM-yyyy HH:mm" local, else "Trial" or "Unlimited"
  std::optional<std::int64_t> daysUntilExpiry{};
  std::string connections{};  // "active / maximum"
  std::string appVersion{};
  std::string updateChannel{};

  static AccountSnapshot fromUserInfo(const data::UserInfo& info, std::int64_t nowMs,
                                      std::string appVersion, std::string updateChannel);

  bool operator==(const AccountSnapshot&) const = default;
};

}  // namespace tarvio::frame
