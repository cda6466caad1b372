#pragma once

#include <vector>

#include <QString>

#include "settings/app_update_state.h"
#include "settings/diagnostics_row.h"

namespace tarvio::settings {

// The update panel's four rows of an update state: the running and the remote version, whether
// an update is offered, and the channel. A value holding an address shows "—".
class OtaManifestDiagnostics {
 public:
  static std::vector<DiagnosticsRow> rowsOf(const AppUpdateState& state);
  // "—" for an empty value or one that holds "http://" or "https://".
  static QString shown(const QString& value);
};

}  // namespace tarvio::settings
