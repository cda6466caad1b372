#include "settings/user_sync_table_listener.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "settings/user_sync_mark_recorder.h"

using tarvio::data::SyncedTableListener;
using tarvio::settings::UserSyncMarkRecorder;
using tarvio::settings::UserSyncTableListener;

TEST(UserSyncTableListener, StoreChangesBecomeSyncMarksOnceInstalled) {
  auto& recorder = UserSyncMarkRecorder::instance();
  recorder.clear();
  SyncedTableListener::notify("favorites");  // nobody listens yet
  EXPECT_TRUE(recorder.marked().empty());

  UserSyncTableListener::installProcessWide();
  UserSyncTableListener::installProcessWide();
  SyncedTableListener::notify("favorites");
  SyncedTableListener::notify("not_a_synced_table");
  const auto& marked = recorder.marked();
  EXPECT_EQ(std::count(marked.begin(), marked.end(), std::string("favorites")), 1);
  EXPECT_EQ(std::count(marked.begin(), marked.end(), std::string("not_a_synced_table")), 0);

  SyncedTableListener::install(nullptr);
  recorder.clear();
}
