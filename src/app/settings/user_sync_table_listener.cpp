#include "settings/user_sync_table_listener.h"

#include "settings/user_sync_mark_dirty.h"

namespace tarvio::settings {

void UserSyncTableListener::syncedTableChanged(std::string_view table) { userSyncMarkDirty(table); }

void UserSyncTableListener::installProcessWide() {
  static UserSyncTableListener listener;
  data::SyncedTableListener::install(&listener);
}

}  // namespace tarvio::settings
