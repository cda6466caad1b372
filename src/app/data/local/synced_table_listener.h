#pragma once

#include <string_view>

namespace tarvio::data {

// Told each time a store changed a table that user-data sync carries (the table's name). The
// sync layer sits above the stores, so it installs itself here; with none installed a change is
// told to no one. UI thread only.
class SyncedTableListener {
 public:
  virtual ~SyncedTableListener() = default;
  virtual void syncedTableChanged(std::string_view table) = 0;

  // The one process-wide listener; nullptr removes it. The listener must outlive its install.
  static void install(SyncedTableListener* listener);
  static void notify(std::string_view table);
};

}  // namespace tarvio::data
