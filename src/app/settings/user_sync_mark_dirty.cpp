/*
 * Passes a changed table's name to the sync listener when it exactly matches a synced section,
 * case included, and drops other names.
 */
#include "settings/user_sync_mark_dirty.h"

#include <algorithm>

#include "data/local/synced_table_listener.h"

namespace tarvio::settings {

bool isUserSyncSection(std::string_view name) {
  return std::find(kUserSyncSectionNames.begin(), kUserSyncSectionNames.end(), name) !=
         kUserSyncSectionNames.end();
}

void userSyncMarkDirty(std::string_view section) {
  if (isUserSyncSection(section)) data::SyncedTableListener::notify(section);
}

}  // namespace tarvio::settings
