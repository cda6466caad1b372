/*
 * Reads typed values out of generic rows and writes a whole row back as one statement. The readers
 * share a pattern: NULL gives an empty optional, the wanted kind gives its value, and anything
 * else ends in wrongKind.
 */
#include "data/local/row_fields.h"

#include <variant>

#include "support/sqlite/sqlite_error.h"

namespace tarvio::data {

using support::sqlite::Row;
using support::sqlite::SqliteTypeError;
using support::sqlite::Value;

namespace {

// Being noreturn, it lets the readers end with this call and no return statement after it.
[[noreturn]] void wrongKind(std::string_view column, const char* wanted) {
  throw SqliteTypeError("column " + std::string(column) + " does not hold " + wanted);
}

}  // namespace

std::optional<std::int64_t> rowInt(const Row& row, std::string_view column) {
  const Value& value = row[column];
  if (std::holds_alternative<std::monostate>(value)) return std::nullopt;
  if (const auto* i = std::get_if<std::int64_t>(&value)) return *i;
  wrongKind(column, "an integer");
}

std::optional<double> rowReal(const Row& row, std::string_view column) {
  const Value& value = row[column];
  if (std::holds_alternative<std::monostate>(value)) return std::nullopt;
  if (const auto* d = std::get_if<double>(&value)) return *d;
  // An integer 3 reads as 3.0; beyond 2^53 the conversion may round.
  if (const auto* i = std::get_if<std::int64_t>(&value)) return static_cast<double>(*i);
  wrongKind(column, "a number");
}

std::optional<std::string> rowText(const Row& row, std::string_view column) {
  const Value& value = row[column];
  if (std::holds_alternative<std::monostate>(value)) return std::nullopt;
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  wrongKind(column, "a text");
}

bool rowFlag(const Row& row, std::string_view column, bool whenNull) {
  // Text or a real in the column throws here instead of counting as false.
  const auto value = rowInt(row, column);
  return value ? *value == 1 : whenNull;
}

void insertOrReplaceRow(support::sqlite::Database& db, std::string_view table, const Row& row) {
  std::string columns;
  std::string placeholders;
  // Both lists grow together, so names a and b give "(a, b) VALUES (?, ?)". The row needs at least
  // one column, since empty lists are not valid SQL.
  for (const auto& name : row.names()) {
    if (!columns.empty()) {
      columns += ", ";
      placeholders += ", ";
    }
    columns += name;
    placeholders += '?';
  }
  auto stmt = db.prepare("INSERT OR REPLACE INTO " + std::string(table) + " (" + columns +
                         ") VALUES (" + placeholders + ")");
  // SQLite numbers its parameters from 1. Values are bound in the order the names were listed,
  // which ties each one to its column.
  int index = 1;
  for (const auto& value : row.values()) stmt.bind(index++, value);
  stmt.run();
}

}  // namespace tarvio::data
