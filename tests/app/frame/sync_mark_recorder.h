#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/local/synced_table_listener.h"

namespace tarvio::frame::test {

// Records the synced sections marked while it is installed.
class SyncMarkRecorder : public data::SyncedTableListener {
 public:
  SyncMarkRecorder() { install(this); }
  ~SyncMarkRecorder() override { install(nullptr); }
  void syncedTableChanged(std::string_view table) override { marks.emplace_back(table); }
  std::vector<std::string> marks;
};

}  // namespace tarvio::frame::test
