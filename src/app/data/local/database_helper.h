#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include <QCoro/QCoroTask>

#include <QFuture>
#include <QString>

#include "data/local/database_init_info.h"
#include "data/local/schema_ladder.h"
#include "support/coro/off_loop_outcome.h"
#include "support/sqlite/database.h"
#include "support/sqlite/wal_checkpointer.h"

namespace tarvio::data {

// The one owner of tarvio.db. Opens it lazily on the first database() call, off the UI loop,
// with every concurrent caller waiting on the same open; brings the schema to the current
// version inside one exclusive transaction and repairs the preferences table on every open.
// Data-access objects borrow it and await database() before their statements. In WAL mode a
// connection of its own checkpoints on a thread of its own, so no caller's statement waits for
// a checkpoint's flushes to disk.
class DatabaseHelper {
 public:
  static constexpr const char* kFileName = "tarvio.db";

  // The process-wide helper over the per-user application data folder. The folder is taken at
  // the first open, which fails (SqliteError) while the application or organisation name is
  // not set: the folder is named after them, so an early open would use another file than
  // every later start.
  static DatabaseHelper& instance();
  // A helper over tarvio.db in the given folder (made when missing); for tests and tools.
  explicit DatabaseHelper(QString folder);
  DatabaseHelper(const DatabaseHelper&) = delete;
  DatabaseHelper& operator=(const DatabaseHelper&) = delete;

  // The open database; opens it when none is held or the held one was closed. A failed open
  // reaches every caller that waited on it, and the next call tries again.
  QCoro::Task<std::shared_ptr<support::sqlite::Database>> database();

  DatabaseInitInfo initInfo() const { return m_initInfo; }
  // The checkpointer of the held database; none before the first open or out of WAL mode.
  const support::sqlite::WalCheckpointer* checkpointer() const { return m_checkpointer.get(); }
  // Empty for the process-wide helper before its first open.
  QString path() const;
  // How many opens this helper has started.
  int openCount() const { return m_openCount; }
  // Runs before every create or upgrade step of later opens; throwing fails that open.
  void setStepHook(SchemaLadder::StepHook hook) { m_stepHook = std::move(hook); }

  // Adds the columns app_preferences must have and its row 1 when missing.
  static void repairSchemaIntegrity(support::sqlite::Database& db);
  // ALTER TABLE ADD COLUMN unless the table has the column (names compared case-blind).
  static void addColumnIfMissing(support::sqlite::Database& db, const std::string& column,
                                 const std::string& definition, const std::string& table);

  // The per-user folder that holds tarvio.db; SqliteError while the application or organisation
  // name is not set.
  static QString defaultFolder();

 private:
  struct PerUser {};
  explicit DatabaseHelper(PerUser);

  struct OpenOutcome {
    std::shared_ptr<support::sqlite::Database> db;
    std::shared_ptr<support::sqlite::WalCheckpointer> checkpointer;
    std::optional<DatabaseInitInfo> info;
    std::exception_ptr error;
  };

  // Worker thread: opens, configures, creates or upgrades, repairs. Touches no shared state.
  static OpenOutcome openOnWorker(QString path, SchemaLadder::StepHook hook);

  QString m_folder;        // empty until the first open for the per-user helper
  bool m_perUser = false;  // the folder is the per-user one, taken at the first open
  std::shared_ptr<support::sqlite::Database> m_db;
  // After m_db: it gives the connection its own checkpoints back before the connection goes.
  std::shared_ptr<support::sqlite::WalCheckpointer> m_checkpointer;
  std::optional<QFuture<support::OffLoopOutcome<OpenOutcome>>> m_pending;
  std::uint64_t m_pendingGeneration = 0;
  DatabaseInitInfo m_initInfo;
  int m_openCount = 0;
  SchemaLadder::StepHook m_stepHook;
};

}  // namespace tarvio::data
