#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/json/value.h"
#include "support/sqlite/database.h"
#include "support/sqlite/statement.h"
#include "support/sqlite/value.h"

namespace tarvio::settings {

// A received row that cannot be stored: not an object, a value that is an object, array or
// boolean, a key the table has no column for, or a table the database does not have. Thrown
// inside the caller's transaction, so the whole write rolls back.
class SyncedRowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes rows that came from outside (a sync pull, a backup file) into the synced tables. Each
// table's columns are read once (PRAGMA table_info); a key outside them fails before any SQL is
// built from it, identifiers are quoted only after that check, and every value is bound. One
// writer serves one transaction of the caller on one connection, which must outlive it.
class SyncedRowWriter {
 public:
  // A row's keys in the order received, each with the value to store.
  using Row = std::vector<std::pair<std::string, support::sqlite::Value>>;

  explicit SyncedRowWriter(support::sqlite::Database& db);
  ~SyncedRowWriter();
  SyncedRowWriter(const SyncedRowWriter&) = delete;
  SyncedRowWriter& operator=(const SyncedRowWriter&) = delete;

  // A received JSON object as a row: null, integers (64-bit), reals and texts; anything else
  // throws SyncedRowError.
  static Row rowFromJson(const support::json::Value& object);
  // A stored row (a query's result) in the same form.
  static Row rowFromStored(const support::sqlite::Row& stored);

  // The table's columns in the file's order; SyncedRowError when the table does not exist.
  const std::vector<std::string>& columns(std::string_view table);
  bool hasColumn(std::string_view table, std::string_view column);

  // INSERT OR REPLACE of one row; a row without keys stores the columns' defaults.
  void insert(std::string_view table, const Row& row);
  // Deletes every row of the table.
  void clear(std::string_view table);
  // Deletes the table's rows of one account (SyncedRowError when it has no account_id).
  void clearAccount(std::string_view table, std::int64_t accountId);

  // An identifier in double quotes, inner quotes doubled. Only for names checked against the
  // table's columns.
  static std::string quoted(std::string_view identifier);

 private:
  struct CachedInsert {
    std::vector<std::string> keys;
    support::sqlite::Statement statement;
  };

  support::sqlite::Database& m_db;
  std::map<std::string, std::vector<std::string>, std::less<>> m_columns;
  std::map<std::string, CachedInsert, std::less<>> m_inserts;  // the last key set per table
};

}  // namespace tarvio::settings
