#pragma once

#include "support/sqlite/database.h"

namespace tarvio::data {

// The three offline-download tables and their indexes, each made only when absent. The database
// core runs this inside the open's exclusive transaction; an SQL error fails the open.
class OfflineDownloadSchema {
 public:
  static void createTables(support::sqlite::Database& db);
};

}  // namespace tarvio::data
