#pragma once

#include <functional>
#include <optional>
#include <string>

#include "data/local/database_init_info.h"
#include "support/sqlite/database.h"

namespace tarvio::data {

// Per-connection set-up: foreign keys, journal mode with its fall-backs, synchronous mode.
// Nothing here fails the open: every failing pragma is logged and the set-up goes on.
class SqliteJournalConfig {
 public:
  // Runs one statement as a query: the first column of the first row as text, none when the
  // answer has no row or a NULL. Throws on an SQLite error.
  using QueryRunner =
      std::function<std::optional<std::string>(support::sqlite::Database&, const std::string& sql)>;

  static DatabaseInitInfo configure(support::sqlite::Database& db);
  // The same with the statements run through `runQuery`, so a refusing platform can be simulated.
  static DatabaseInitInfo configure(support::sqlite::Database& db, const QueryRunner& runQuery);

  // The set-up of the connection that only checkpoints: its flushes follow the same synchronous
  // mode.
  static void configureCheckpointConnection(support::sqlite::Database& db);

  static std::optional<std::string> firstValueAsText(support::sqlite::Database& db,
                                                     const std::string& sql);
};

}  // namespace tarvio::data
