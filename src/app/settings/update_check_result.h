#pragma once

#include <optional>
#include <string>

#include "data/records/app_update_manifest.h"

namespace tarvio::settings {

// What one update check found.
struct UpdateCheckResult {
  std::string currentVersion{};
  // The chosen manifest's version; without an update, the first valid manifest's.
  std::optional<std::string> remoteVersion{};
  std::optional<data::AppUpdateManifest> manifest{};  // present exactly when an update exists
  std::optional<std::string> error{};                 // a validation or user-facing text
  std::optional<std::string> updateChannel{};         // none when the check failed

  bool updateAvailable() const { return manifest.has_value(); }
  bool operator==(const UpdateCheckResult&) const = default;
};

}  // namespace tarvio::settings
