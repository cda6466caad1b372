/*
 * Keeps one open SQLite handle to the cache file and shares it among callers. While that handle is
 * open, database() returns it at once; otherwise it starts _open on a worker, or joins the open
 * already running, and suspends until the result is back. The worker receives only a copied path
 * and returns a handle or an exception, so the helper's members are changed on the caller's side
 * alone.
 */
#include "sports/sports_hub_database_helper.h"

#include <utility>
#include <variant>

#include <QCoro/QCoroTask>

#include <QDir>
#include <QFileInfo>

#include "data/local/database_helper.h"
#include "sports/sports_hub_diagnostics.h"
#include "support/coro/off_loop.h"
#include "support/sqlite/transaction.h"

namespace tarvio::sports {

using support::sqlite::Database;

std::unique_ptr<SportsHubDatabaseHelper> SportsHubDatabaseHelper::perUser(
    SportsHubDiagnostics* diagnostics) {
  return std::unique_ptr<SportsHubDatabaseHelper>(
      new SportsHubDatabaseHelper(PerUser{}, diagnostics));
}

SportsHubDatabaseHelper::SportsHubDatabaseHelper(QString folder, SportsHubDiagnostics* diagnostics)
    : m_folder(std::move(folder)), m_diagnostics(diagnostics) {}

SportsHubDatabaseHelper::SportsHubDatabaseHelper(PerUser, SportsHubDiagnostics* diagnostics)
    : m_perUser(true), m_diagnostics(diagnostics) {}

QString SportsHubDatabaseHelper::path() const {
  return m_folder.isEmpty() ? QString() : QDir(m_folder).filePath(kFileName);
}

void SportsHubDatabaseHelper::_onCreate(Database& db) {
  db.exec(
      "CREATE TABLE IF NOT EXISTS sports_hub_cache (cache_key TEXT PRIMARY KEY, payload_json TEXT "
      "NOT NULL, "
      "fetched_at INTEGER NOT NULL, ttl_ms INTEGER NOT NULL)");
  db.exec(
      "CREATE INDEX IF NOT EXISTS idx_sports_hub_cache_fetched ON sports_hub_cache (fetched_at)");
}

SportsHubDatabaseHelper::OpenOutcome SportsHubDatabaseHelper::_open(QString path) {
  OpenOutcome outcome;
  try {
    QDir().mkpath(QFileInfo(path).absolutePath());
    auto db = Database::open(path.toStdString());
    const auto version = db->queryValue("PRAGMA user_version");
    // SQLite reports 0 for a file whose version was not set, so one already stamped skips the
    // exclusive lock.
    if (version && std::get<std::int64_t>(*version) == 0) {
      support::sqlite::Transaction tx(*db, support::sqlite::TransactionKind::exclusive);
      // Another process may have made the file meanwhile.
      const auto again = db->queryValue("PRAGMA user_version");
      if (again && std::get<std::int64_t>(*again) == 0) {
        _onCreate(*db);
        // Stamped in the same transaction as the table: a failure before the commit rolls back
        // both, and the next open finds 0 and creates again.
        db->exec("PRAGMA user_version = " + std::to_string(kVersion));
      }
      tx.commit();
    }
    outcome.db = std::move(db);
  } catch (...) {
    // Held as a value to cross from the worker to the loop, where database() rethrows it to each
    // waiter.
    outcome.error = std::current_exception();
  }
  return outcome;
}

QCoro::Task<std::shared_ptr<Database>> SportsHubDatabaseHelper::database() {
  // A copy: QCoro moves a co_returned lvalue, which would take the held handle away.
  if (m_db && m_db->isOpen()) co_return std::shared_ptr<Database>(m_db);
  if (!m_pending) {
    // Resolved before path() is copied for the worker, and kept, so later opens use the same
    // folder.
    if (m_perUser && m_folder.isEmpty()) m_folder = data::DatabaseHelper::defaultFolder();
    ++m_openCount;
    ++m_pendingGeneration;
    if (m_diagnostics) m_diagnostics->onCacheDbOpen();
    m_pending = support::startOffLoop([path = path()] { return _open(path); });
  }
  // Remembers which open this caller joined. If open 1 fails and a new call starts open 2, a late
  // waiter of open 1 sees 1 against 2 and leaves the new future alone.
  const auto generation = m_pendingGeneration;
  // A copy, because the first waiter to resume resets m_pending while others may still be waiting.
  const QFuture<support::OffLoopOutcome<OpenOutcome>> future = *m_pending;
  const support::OffLoopOutcome<OpenOutcome> done = co_await future;
  // Without a value from the worker, the off-loop error takes its place, so both kinds of failure
  // leave by the rethrow below.
  OpenOutcome outcome = done.value ? *done.value : OpenOutcome{.db = nullptr, .error = done.error};
  // The first waiter back on the loop settles the helper's state for all of them.
  if (m_pending && generation == m_pendingGeneration) {
    m_pending.reset();
    if (outcome.db) m_db = outcome.db;
  }
  if (outcome.error) std::rethrow_exception(outcome.error);
  co_return outcome.db;
}

}  // namespace tarvio::sports
