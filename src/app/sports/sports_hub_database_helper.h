#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

#include <QFuture>
#include <QString>

#include "support/coro/off_loop_outcome.h"
#include "support/sqlite/database.h"

namespace tarvio::sports {

class SportsHubDiagnostics;

// The one owner of sports_hub.db, the sports cache beside the application database. Opens it on
// the first database() call, off the UI loop, with every concurrent caller waiting on that one
// open; a failed open reaches every waiter and is forgotten, so the next call opens again. A new
// file is made at version 1 with the cache table and its index, nothing more.
class SportsHubDatabaseHelper {
 public:
  static constexpr const char* kFileName = "sports_hub.db";
  static constexpr int kVersion = 1;

  // A helper over the per-user application database's folder (taken at the first open).
  static std::unique_ptr<SportsHubDatabaseHelper> perUser(
      SportsHubDiagnostics* diagnostics = nullptr);
  // A helper over sports_hub.db in the given folder (made when missing). Its opens are counted
  // in `diagnostics` (none: nowhere), which must outlive it.
  explicit SportsHubDatabaseHelper(QString folder, SportsHubDiagnostics* diagnostics = nullptr);
  SportsHubDatabaseHelper(const SportsHubDatabaseHelper&) = delete;
  SportsHubDatabaseHelper& operator=(const SportsHubDatabaseHelper&) = delete;

  QCoro::Task<std::shared_ptr<support::sqlite::Database>> database();

  // Empty for the per-user helper before its first open.
  QString path() const;
  // How many opens this helper has started.
  int openCount() const { return m_openCount; }

  // The creation step of version 1.
  static void _onCreate(support::sqlite::Database& db);

 private:
  struct PerUser {};
  SportsHubDatabaseHelper(PerUser, SportsHubDiagnostics* diagnostics);

  struct OpenOutcome {
    std::shared_ptr<support::sqlite::Database> db;
    std::exception_ptr error;
  };

  // Worker thread: opens and, for a new file, creates. Touches no shared state.
  static OpenOutcome _open(QString path);

  QString m_folder;
  bool m_perUser = false;
  std::shared_ptr<support::sqlite::Database> m_db;
  SportsHubDiagnostics* m_diagnostics = nullptr;
  std::optional<QFuture<support::OffLoopOutcome<OpenOutcome>>> m_pending;
  std::uint64_t m_pendingGeneration = 0;
  int m_openCount = 0;
};

}  // namespace tarvio::sports
