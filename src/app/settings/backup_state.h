#pragma once

#include <optional>
#include <string>

namespace tarvio::settings {

// The backup screen's export and import: whether one runs, the last file written in this run
// of the program and the text of the last failure.
struct BackupState {
  bool isBusy = false;
  std::optional<std::string> lastExportPath;
  std::optional<std::string> error;

  // `isBusy` always given; the path replaced when given; the error cleared when asked, else
  // replaced when given.
  BackupState copyWith(bool busy, std::optional<std::string> exportPath = std::nullopt,
                       std::optional<std::string> newError = std::nullopt,
                       bool clearError = false) const {
    BackupState next = *this;
    next.isBusy = busy;
    if (exportPath) next.lastExportPath = std::move(exportPath);
    if (clearError)
      next.error.reset();
    else if (newError)
      next.error = std::move(newError);
    return next;
  }

  bool operator==(const BackupState&) const = default;
};

}  // namespace tarvio::settings
