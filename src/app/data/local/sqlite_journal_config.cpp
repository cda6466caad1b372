/*
 * Prepares a newly opened SQLite connection and reports what it got. configure turns on foreign
 * keys, asks for the version, tries the journal modes WAL, DELETE and TRUNCATE until one gives an
 * answer, then sets the synchronous mode. The statements go through a QueryRunner, and its
 * std::exception failures are caught and logged step by step, so later steps still run. Call it
 * outside a transaction: SQLite ignores foreign_keys inside one and cannot switch to WAL there.
 */
#include "data/local/sqlite_journal_config.h"

#include <exception>
#include <variant>

#include "data/data_log.h"
#include "support/text/text_functions.h"

namespace tarvio::data {

namespace {

// walRequested says that WAL was asked for and is true on every path; walApplied says whether
// SQLite answered with it.
struct JournalResult {
  std::string mode;
  bool walRequested = true;
  bool walApplied = false;
  std::optional<std::string> fallbackNote;
};

constexpr const char* kSynchronous = "PRAGMA synchronous = NORMAL";

QString q(const std::string& s) { return QString::fromStdString(s); }

void safePragma(support::sqlite::Database& db, const SqliteJournalConfig::QueryRunner& run,
                const std::string& statement) {
  try {
    run(db, statement);
  } catch (const std::exception& e) {
    qCWarning(lcSqlite).noquote() << "PRAGMA failed (" + q(statement) + "): " + QString(e.what());
  }
}

std::optional<std::string> tryJournalMode(support::sqlite::Database& db,
                                          const SqliteJournalConfig::QueryRunner& run,
                                          const std::string& mode) {
  try {
    auto answer = run(db, "PRAGMA journal_mode=" + mode);
    if (!answer || answer->empty()) return std::nullopt;
    qCInfo(lcSqlite).noquote() << "PRAGMA journal_mode=" + q(mode) + " → " + q(*answer);
    return answer;
  } catch (const std::exception& e) {
    qCWarning(lcSqlite).noquote() << "PRAGMA journal_mode=" + q(mode) +
                                         " failed: " + QString(e.what());
    return std::nullopt;
  }
}

JournalResult configureJournal(support::sqlite::Database& db,
                               const SqliteJournalConfig::QueryRunner& run) {
  if (auto mode = tryJournalMode(db, run, "WAL")) {
    // SQLite answers with the mode now in force, so an answer alone does not prove WAL. An
    // in-memory database answers "memory": that becomes the mode, walApplied is false, there is no
    // fallback note, and DELETE is not tried.
    return {*mode, true, support::text::lowerAscii(*mode) == "wal", std::nullopt};
  }
  if (auto mode = tryJournalMode(db, run, "DELETE")) {
    return {*mode, true, false, "WAL unsupported — using DELETE"};
  }
  if (auto mode = tryJournalMode(db, run, "TRUNCATE")) {
    return {*mode, true, false, "WAL/DELETE failed — using TRUNCATE"};
  }
  // "default" is a label of this code, not a mode reported by SQLite.
  return {"default", true, false, "All journal_mode pragmas failed — platform default"};
}

}  // namespace

std::optional<std::string> SqliteJournalConfig::firstValueAsText(support::sqlite::Database& db,
                                                                 const std::string& sql) {
  auto stmt = db.prepare(sql);
  if (!stmt.step() || stmt.columnCount() == 0) return std::nullopt;
  const auto value = stmt.columnValue(0);
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
  // std::to_string prints six decimals, so 1.5 becomes "1.500000". NULL and blob values fall
  // through to none.
  if (const auto* d = std::get_if<double>(&value)) return std::to_string(*d);
  return std::nullopt;
}

void SqliteJournalConfig::configureCheckpointConnection(support::sqlite::Database& db) {
  // The synchronous mode belongs to a connection and is not stored in the file, so this connection
  // needs its own. WAL mode is stored in the file and needs no repeat.
  safePragma(db, &SqliteJournalConfig::firstValueAsText, kSynchronous);
}

DatabaseInitInfo SqliteJournalConfig::configure(support::sqlite::Database& db) {
  return configure(db, &SqliteJournalConfig::firstValueAsText);
}

DatabaseInitInfo SqliteJournalConfig::configure(support::sqlite::Database& db,
                                                const QueryRunner& runQuery) {
  qCInfo(lcSqlite) << "Database Init: start";
  safePragma(db, runQuery, "PRAGMA foreign_keys = ON");

  // Stays "unknown" when the query throws or answers with nothing.
  std::string version = "unknown";
  try {
    auto v = runQuery(db, "SELECT sqlite_version() AS v");
    if (v && !v->empty()) version = *v;
  } catch (const std::exception& e) {
    qCWarning(lcSqlite).noquote() << "sqlite_version query failed: " + QString(e.what());
  }
  qCInfo(lcSqlite).noquote() << "SQLite Version: " + q(version);

  const JournalResult journal = configureJournal(db, runQuery);
  qCInfo(lcSqlite).noquote() << "Journal Mode: " + q(journal.mode) +
                                    " (wal_requested=" + (journal.walRequested ? "true" : "false") +
                                    " wal_applied=" + (journal.walApplied ? "true" : "false") + ")";
  if (journal.fallbackNote) {
    qCInfo(lcSqlite).noquote() << "Journal Mode fallback: " + q(*journal.fallbackNote);
  }

  // Applied whichever journal mode resulted. Under WAL, NORMAL does not sync at each commit, so a
  // power cut can lose the latest commits but leaves the database consistent.
  safePragma(db, runQuery, kSynchronous);

  DatabaseInitInfo info{version, journal.mode, journal.walApplied, journal.fallbackNote};
  qCInfo(lcSqlite) << "Database Init: complete";
  return info;
}

}  // namespace tarvio::data
