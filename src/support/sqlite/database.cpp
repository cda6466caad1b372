#include "support/sqlite/database.h"

#include <sqlite3.h>

#include "support/sqlite/sqlite_error.h"

namespace tarvio::support::sqlite {

namespace {

int flagsFor(OpenMode mode) {
  switch (mode) {
    case OpenMode::readOnly:
      return SQLITE_OPEN_READONLY;
    case OpenMode::readWrite:
      return SQLITE_OPEN_READWRITE;
    case OpenMode::readWriteCreate:
      break;
  }
  return SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
}

}  // namespace

Database::Database(const std::string& path, OpenMode mode) : m_path(path) {
  const int rc =
      sqlite3_open_v2(path.c_str(), &m_db, flagsFor(mode) | SQLITE_OPEN_FULLMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    SqliteError error = SqliteError::fromHandle(m_db, rc, "open failed (" + path + ")");
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    throw error;
  }
  sqlite3_extended_result_codes(m_db, 1);
}

Database::~Database() { close(); }

std::shared_ptr<Database> Database::open(const std::string& path, OpenMode mode) {
  return std::make_shared<Database>(path, mode);
}

void Database::close() {
  if (m_db) {
    // close_v2 defers the real close until every statement is finalised.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
  }
}

sqlite3* Database::requireOpen() const {
  if (!m_db) throw SqliteError("database is closed", SQLITE_MISUSE);
  return m_db;
}

void Database::exec(std::string_view sql) {
  sqlite3* db = requireOpen();
  const std::string text(sql);
  char* message = nullptr;
  const int rc = sqlite3_exec(db, text.c_str(), nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    std::string what = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    throw SqliteError(what + " (" + text + ")", rc, sqlite3_extended_errcode(db));
  }
}

Statement Database::prepare(std::string_view sql) { return Statement(requireOpen(), sql); }

std::int64_t Database::lastInsertRowId() const { return sqlite3_last_insert_rowid(requireOpen()); }

int Database::changes() const { return sqlite3_changes(requireOpen()); }

bool Database::inTransaction() const { return sqlite3_get_autocommit(requireOpen()) == 0; }

}  // namespace tarvio::support::sqlite
