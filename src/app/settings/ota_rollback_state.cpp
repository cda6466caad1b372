#include "settings/ota_rollback_state.h"

#include <algorithm>

namespace tarvio::settings {

// The checks run from the ready choices to the raw history. A history row counts with a kept
// package or a remote one, but not when it is the running version.
bool OtaRollbackState::rollbackAvailable() const {
  if (!choices.empty()) return true;
  if (previousInstall && !previousInstall->apkPath.empty() &&
      previousInstall->version != currentVersion) {
    return true;
  }
  return std::any_of(history.begin(), history.end(), [this](const data::OtaInstallRecord& r) {
    return r.version != currentVersion && (!r.apkPath.empty() || r.isRemote());
  });
}

std::optional<std::string> OtaRollbackState::currentBuildDate() const {
  // A date of 0 or below counts as unknown.
  if (!currentInstalledAt || *currentInstalledAt <= 0) return std::nullopt;
  // A record with just the date filled in lends its own date formatting.
  data::OtaInstallRecord record;
  record.installedAt = *currentInstalledAt;
  return record.installedDateLabel();
}

}  // namespace tarvio::settings
