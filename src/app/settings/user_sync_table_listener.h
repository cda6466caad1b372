#pragma once

#include <memory>
#include <string_view>

#include "data/local/synced_table_listener.h"

namespace tarvio::settings {

class UserSyncService;

// Turns the stores' "synced table changed" into the sync service's marks
// (markDirtyIfAutoSyncEnabled, not awaited; its failures are logged). The service is held
// weakly: once it is gone, changes reach nobody.
class UserSyncTableListener : public data::SyncedTableListener {
 public:
  void syncedTableChanged(std::string_view table) override;

  // The process-wide listener, sending to this service from now on (the program's container
  // installs its own at start-up); an empty pointer sends to nobody.
  static void installProcessWide(std::weak_ptr<UserSyncService> service);

 private:
  std::weak_ptr<UserSyncService> m_service;
};

}  // namespace tarvio::settings
