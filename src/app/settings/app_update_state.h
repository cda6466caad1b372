#pragma once

#include <optional>
#include <string>

#include "data/records/update_settings.h"
#include "settings/download_progress.h"
#include "settings/ota_rollback_state.h"
#include "settings/update_check_result.h"

namespace tarvio::settings {

// What the update section, the update dialog and the start-up see of the update machinery;
// replaced whole on every change.
struct AppUpdateState {
  data::UpdateSettings settings{};
  bool isLoaded = false;
  bool isChecking = false;
  bool isDownloading = false;
  bool isRollingBack = false;
  std::optional<UpdateCheckResult> checkResult{};
  std::optional<DownloadProgress> downloadProgress{};  // of the running download
  std::optional<std::string> error{};                  // the latest user-facing error
  std::optional<std::string> currentVersion{};
  std::optional<OtaRollbackState> rollbackState{};

  bool operator==(const AppUpdateState&) const = default;
};

}  // namespace tarvio::settings
