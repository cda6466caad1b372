/*
 * Holds the update machinery's state as one comparable value, together with a sparse change that
 * can be applied to it. copyWith copies the current state, overwrites the fields the change has
 * set and returns the copy, so the old value stays intact and can be compared with the new one. An
 * empty optional in a change means "keep".
 */
#pragma once

#include <optional>
#include <string>

#include "data/records/update_settings.h"
#include "settings/download_progress.h"
#include "settings/ota_rollback_state.h"
#include "settings/update_check_result.h"

namespace tarvio::settings {

// Declared ahead because copyWith takes it by reference; the body of copyWith has to wait until
// the struct is complete.
struct AppUpdateStateChange;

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

  // The fields the change gives replaced, the others kept; the two flags empty their field.
  AppUpdateState copyWith(const AppUpdateStateChange& change) const;

  // Compares every member, so a new field takes part by itself, but its type needs an equality
  // operator too.
  bool operator==(const AppUpdateState&) const = default;
};

// A field added to the state needs its counterpart here and a line in copyWith, or a change cannot
// carry it.
struct AppUpdateStateChange {
  std::optional<data::UpdateSettings> settings{};
  std::optional<bool> isLoaded{};
  std::optional<bool> isChecking{};
  std::optional<bool> isDownloading{};
  std::optional<bool> isRollingBack{};
  std::optional<UpdateCheckResult> checkResult{};
  std::optional<DownloadProgress> downloadProgress{};
  std::optional<std::string> error{};
  std::optional<std::string> currentVersion{};
  std::optional<OtaRollbackState> rollbackState{};
  // Needed since an empty `error` already means "unchanged".
  bool clearError = false;
  bool clearDownloadProgress = false;
};

inline AppUpdateState AppUpdateState::copyWith(const AppUpdateStateChange& change) const {
  AppUpdateState next = *this;
  if (change.settings) next.settings = *change.settings;
  if (change.isLoaded) next.isLoaded = *change.isLoaded;
  if (change.isChecking) next.isChecking = *change.isChecking;
  if (change.isDownloading) next.isDownloading = *change.isDownloading;
  if (change.isRollingBack) next.isRollingBack = *change.isRollingBack;
  if (change.checkResult) next.checkResult = change.checkResult;
  // Clearing comes before setting, here and for the error, so a change with both ends with the new
  // value: clearError with error "x" gives "x".
  if (change.clearDownloadProgress) next.downloadProgress.reset();
  if (change.downloadProgress) next.downloadProgress = change.downloadProgress;
  if (change.clearError) next.error.reset();
  if (change.error) next.error = change.error;
  if (change.currentVersion) next.currentVersion = change.currentVersion;
  if (change.rollbackState) next.rollbackState = change.rollbackState;
  return next;
}

}  // namespace tarvio::settings
