#pragma once

#include <string_view>

#include "data/local/synced_table_listener.h"

namespace tarvio::settings {

// Turns the stores' "synced table changed" into sync marks (userSyncMarkDirty). The application
// frame installs it once at start-up.
class UserSyncTableListener : public data::SyncedTableListener {
 public:
  void syncedTableChanged(std::string_view table) override;

  // Installs the process-wide instance; calling it again changes nothing.
  static void installProcessWide();
};

}  // namespace tarvio::settings
