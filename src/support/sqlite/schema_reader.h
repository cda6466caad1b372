#pragma once

#include <optional>
#include <string>
#include <vector>

#include "support/sqlite/database.h"

namespace tarvio::support::sqlite {

struct ColumnShape {
  std::string name;
  std::string type;
  bool notNull = false;
  std::optional<std::string> defaultValue;
  int primaryKeyPart = 0;
  bool operator==(const ColumnShape&) const = default;
};

struct IndexShape {
  std::string name;
  bool unique = false;
  std::vector<std::string> columns;  // "name", "name DESC", "name COLLATE NOCASE" as written
  bool operator==(const IndexShape&) const = default;
};

struct TableShape {
  std::string name;
  std::vector<ColumnShape> columns;  // in the file's order
  std::vector<IndexShape> indexes;   // named indexes only, by name
  bool operator==(const TableShape&) const = default;
};

// Reads the user tables of a database (not sqlite_*) with their columns and named indexes,
// tables and indexes sorted by name.
class SchemaReader {
 public:
  static std::vector<TableShape> read(Database& db);
};

}  // namespace tarvio::support::sqlite
