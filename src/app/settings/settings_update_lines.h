#pragma once

#include <string>

#include <QString>
#include <QStringList>

#include "settings/app_update_state.h"
#include "settings/update_check_result.h"

namespace tarvio::settings {

// The texts of the update section for one update state: the rollback state's lines (empty
// while none is loaded), the check row's subtitle and the install history's lines.
class SettingsUpdateLines {
 public:
  bool stateLoaded = false;  // a rollback state is there
  QString currentVersion{};  // "Current Version: …"
  QString channel{};         // "Current Channel: Beta" or "… Stable"
  QString buildDate{};       // "Build Date: …", empty without a date
  QString rollback{};        // "Rollback Available: No" or "… Yes (v1 · v2)"
  bool rollbackAvailable = false;
  QString checkSubtitle{};
  QStringList history{};  // the first five install records, one line each

  static SettingsUpdateLines of(const AppUpdateState& state);
  // The snack bar after a manual check that offered nothing.
  static QString checkSnack(const UpdateCheckResult& result);
  // The label of an install record's source; an unknown source as stored.
  static QString sourceLabel(const std::string& source);

  bool operator==(const SettingsUpdateLines&) const = default;
};

}  // namespace tarvio::settings
