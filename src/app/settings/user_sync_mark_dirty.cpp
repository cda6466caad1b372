#include "settings/user_sync_mark_dirty.h"

#include <algorithm>

#include "settings/user_sync_mark_recorder.h"

namespace tarvio::settings {

bool isUserSyncSection(std::string_view name) {
  return std::find(kUserSyncSectionNames.begin(), kUserSyncSectionNames.end(), name) !=
         kUserSyncSectionNames.end();
}

void userSyncMarkDirty(std::string_view section) {
  UserSyncMarkRecorder::instance().markDirty(section);
}

}  // namespace tarvio::settings
