#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "support/sqlite/value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tarvio::support::sqlite {

// One row read by name, for readers that take a row as a map of columns.
class Row {
 public:
  Row() = default;
  Row(std::vector<std::string> names, std::vector<Value> values);

  bool has(std::string_view column) const;
  // NULL when the row has no such column.
  const Value& operator[](std::string_view column) const;
  const std::vector<std::string>& names() const { return m_names; }
  const std::vector<Value>& values() const { return m_values; }

 private:
  std::vector<std::string> m_names;
  std::vector<Value> m_values;
};

// A text bound without SQLite's own copy: the caller keeps it alive and unchanged until the
// statement is reset, rebound or destroyed. For bulk writes of texts that outlive each step.
struct BorrowedText {
  std::string_view text;
};

// A prepared statement. Parameters are 1-based as in SQLite, columns 0-based.
// Typed column reads throw SqliteTypeError when the stored value is of another kind,
// so a wrong column never reads silently as 0 or "".
class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int index, std::nullptr_t);
  Statement& bind(int index, std::int64_t value);
  Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
  Statement& bind(int index, bool value) {
    return bind(index, static_cast<std::int64_t>(value ? 1 : 0));
  }
  Statement& bind(int index, double value);
  Statement& bind(int index, std::string_view value);
  Statement& bind(int index, const std::string& value) {
    return bind(index, std::string_view(value));
  }
  Statement& bind(int index, const char* value) { return bind(index, std::string_view(value)); }
  Statement& bind(int index, BorrowedText value);
  Statement& bind(int index, const Blob& value);
  Statement& bind(int index, const Value& value);
  template <typename T>
  Statement& bind(int index, const std::optional<T>& value) {
    return value ? bind(index, *value) : bind(index, nullptr);
  }

  // Binds every argument in order from parameter 1.
  template <typename... Args>
  Statement& bindAll(const Args&... args) {
    int index = 1;
    (bind(index++, args), ...);
    return *this;
  }

  // Advances to the next row: true when a row is ready, false when done.
  bool step();
  // Runs a statement that returns no rows (or ignores them) to completion.
  void run();
  void reset();

  int columnCount() const;
  std::string columnName(int column) const;
  int columnIndex(std::string_view name) const;  // -1 when absent
  bool isNull(int column) const;

  std::int64_t columnInt(int column) const;
  double columnDouble(int column) const;  // INTEGER values widen to double
  std::string columnText(int column) const;
  Blob columnBlob(int column) const;
  std::optional<std::int64_t> columnOptionalInt(int column) const;
  std::optional<double> columnOptionalDouble(int column) const;
  std::optional<std::string> columnOptionalText(int column) const;
  Value columnValue(int column) const;
  Row row() const;

  sqlite3_stmt* handle() const { return m_stmt; }

 private:
  void check(int rc, const char* what) const;
  void requireRow() const;
  [[noreturn]] void typeMismatch(int column, const char* wanted) const;

  sqlite3* m_db = nullptr;  // borrowed from the Database
  sqlite3_stmt* m_stmt = nullptr;
  bool m_hasRow = false;
};

}  // namespace tarvio::support::sqlite
