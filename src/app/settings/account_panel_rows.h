#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "frame/session/account_snapshot.h"
#include "settings/account_panel_row.h"

namespace tarvio::settings {

// The account card's five rows of a summary, and the colours of its status and expiry.
class AccountPanelRows {
 public:
  static std::vector<AccountPanelRow> of(const frame::AccountSnapshot& snapshot);
  // "green" for "active" in any letter case, else "orange".
  static QString statusTone(const std::string& status);
  // None: "primary"; 1 or less: "red"; 2–3: "orange"; 4–7: "amber"; more: "primary".
  static QString expiryTone(std::optional<std::int64_t> daysUntilExpiry);
};

}  // namespace tarvio::settings
