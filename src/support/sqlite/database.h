#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/sqlite/statement.h"

struct sqlite3;

namespace tarvio::support::sqlite {

enum class OpenMode { readWriteCreate, readWrite, readOnly };

// One SQLite connection. Not copyable; owned through shared_ptr by whoever hands it out.
// A connection is used by one thread at a time.
class Database {
 public:
  // Opens (or with readWriteCreate, creates) the file; ":memory:" opens a private in-memory
  // database.
  explicit Database(const std::string& path, OpenMode mode = OpenMode::readWriteCreate);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  static std::shared_ptr<Database> open(const std::string& path,
                                        OpenMode mode = OpenMode::readWriteCreate);

  bool isOpen() const { return m_db != nullptr; }
  void close();
  const std::string& path() const { return m_path; }

  // Runs SQL without parameters; may hold several statements.
  void exec(std::string_view sql);
  Statement prepare(std::string_view sql);

  // Prepares, binds the arguments in order, and runs to completion.
  template <typename... Args>
  void execute(std::string_view sql, const Args&... args) {
    auto stmt = prepare(sql);
    stmt.bindAll(args...);
    stmt.run();
  }

  // Every row of a query, read by column name.
  template <typename... Args>
  std::vector<Row> query(std::string_view sql, const Args&... args) {
    auto stmt = prepare(sql);
    stmt.bindAll(args...);
    std::vector<Row> rows;
    while (stmt.step()) rows.push_back(stmt.row());
    return rows;
  }

  // The first column of the first row, or none when there is no row.
  template <typename... Args>
  std::optional<Value> queryValue(std::string_view sql, const Args&... args) {
    auto stmt = prepare(sql);
    stmt.bindAll(args...);
    if (!stmt.step()) return std::nullopt;
    return stmt.columnValue(0);
  }

  std::int64_t lastInsertRowId() const;
  int changes() const;
  bool inTransaction() const;

  sqlite3* handle() const { return m_db; }

 private:
  sqlite3* requireOpen() const;

  sqlite3* m_db = nullptr;
  std::string m_path;
};

}  // namespace tarvio::support::sqlite
