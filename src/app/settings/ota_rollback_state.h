#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/records/ota_install_record.h"

namespace tarvio::settings {

// The rollback targets on offer and the record of failed starts, computed on demand.
struct OtaRollbackState {
  std::string currentVersion{};
  std::string channel = "stable";
  std::optional<std::int64_t> currentInstalledAt{};
  std::optional<std::string> previousVersion{};
  // The newest history row of another version whose kept package still exists.
  std::optional<data::OtaInstallRecord> previousInstall{};
  std::vector<data::OtaInstallRecord> history{};  // the 5 newest rows
  std::int64_t crashStreak = 0;
  std::vector<data::OtaInstallRecord> choices{};  // at most 2

  bool rollbackAvailable() const;
  // The install date of the running version, when the history knows it.
  std::optional<std::string> currentBuildDate() const;

  bool operator==(const OtaRollbackState&) const = default;
};

}  // namespace tarvio::settings
