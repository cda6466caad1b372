#include "sports/sports_hub_database_helper.h"

#include <utility>
#include <variant>

#include <QCoro/QCoroFuture>

#include <QDir>
#include <QFileInfo>
#include <QtConcurrent>

#include "data/local/database_helper.h"
#include "sports/sports_hub_diagnostics.h"
#include "support/sqlite/transaction.h"

namespace tarvio::sports {

using support::sqlite::Database;

SportsHubDatabaseHelper& SportsHubDatabaseHelper::instance() {
  static SportsHubDatabaseHelper helper{PerUser{}};
  return helper;
}

SportsHubDatabaseHelper::SportsHubDatabaseHelper(QString folder) : m_folder(std::move(folder)) {}

SportsHubDatabaseHelper::SportsHubDatabaseHelper(PerUser) : m_perUser(true) {}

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
    if (version && std::get<std::int64_t>(*version) == 0) {
      support::sqlite::Transaction tx(*db, support::sqlite::TransactionKind::exclusive);
      // Another process may have made the file meanwhile.
      const auto again = db->queryValue("PRAGMA user_version");
      if (again && std::get<std::int64_t>(*again) == 0) {
        _onCreate(*db);
        db->exec("PRAGMA user_version = " + std::to_string(kVersion));
      }
      tx.commit();
    }
    outcome.db = std::move(db);
  } catch (...) {
    outcome.error = std::current_exception();
  }
  return outcome;
}

QCoro::Task<std::shared_ptr<Database>> SportsHubDatabaseHelper::database() {
  // A copy: QCoro moves a co_returned lvalue, which would take the held handle away.
  if (m_db && m_db->isOpen()) co_return std::shared_ptr<Database>(m_db);
  if (!m_pending) {
    if (m_perUser && m_folder.isEmpty()) m_folder = data::DatabaseHelper::defaultFolder();
    ++m_openCount;
    ++m_pendingGeneration;
    SportsHubDiagnostics::instance().onCacheDbOpen();
    m_pending = QtConcurrent::run(&SportsHubDatabaseHelper::_open, path());
  }
  const auto generation = m_pendingGeneration;
  const QFuture<OpenOutcome> future = *m_pending;
  OpenOutcome outcome = co_await future;
  // The first waiter back on the loop settles the helper's state for all of them.
  if (m_pending && generation == m_pendingGeneration) {
    m_pending.reset();
    if (outcome.db) m_db = outcome.db;
  }
  if (outcome.error) std::rethrow_exception(outcome.error);
  co_return outcome.db;
}

}  // namespace tarvio::sports
