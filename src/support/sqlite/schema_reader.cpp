#include "support/sqlite/schema_reader.h"

#include <algorithm>

namespace tarvio::support::sqlite {

namespace {

// The column list of an index as its CREATE statement wrote it, for DESC and COLLATE.
std::vector<std::string> indexColumnsFromSql(const std::string& sql) {
  std::vector<std::string> columns;
  const auto open = sql.rfind('(');
  const auto close = sql.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return columns;
  std::string inside = sql.substr(open + 1, close - open - 1);
  std::size_t start = 0;
  while (start <= inside.size()) {
    auto comma = inside.find(',', start);
    if (comma == std::string::npos) comma = inside.size();
    std::string part = inside.substr(start, comma - start);
    const auto first = part.find_first_not_of(" \t\n");
    const auto last = part.find_last_not_of(" \t\n");
    if (first != std::string::npos) columns.push_back(part.substr(first, last - first + 1));
    start = comma + 1;
  }
  return columns;
}

}  // namespace

std::vector<TableShape> SchemaReader::read(Database& db) {
  std::vector<TableShape> tables;
  for (const auto& row : db.query("SELECT name FROM sqlite_master WHERE type = 'table' "
                                  "AND name NOT LIKE 'sqlite_%' ORDER BY name")) {
    TableShape table;
    table.name = std::get<std::string>(row["name"]);
    auto info =
        db.prepare("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)");
    info.bind(1, table.name);
    while (info.step()) {
      table.columns.push_back({info.columnText(0), info.columnText(1), info.columnInt(2) != 0,
                               info.columnOptionalText(3), static_cast<int>(info.columnInt(4))});
    }
    auto indexes = db.prepare(
        "SELECT name, sql FROM sqlite_master WHERE type = 'index' "
        "AND tbl_name = ? AND sql IS NOT NULL ORDER BY name");
    indexes.bind(1, table.name);
    while (indexes.step()) {
      IndexShape index;
      index.name = indexes.columnText(0);
      const std::string sql = indexes.columnText(1);
      index.unique =
          sql.find("UNIQUE") != std::string::npos && sql.find("UNIQUE") < sql.find(" ON ");
      index.columns = indexColumnsFromSql(sql);
      table.indexes.push_back(std::move(index));
    }
    tables.push_back(std::move(table));
  }
  return tables;
}

}  // namespace tarvio::support::sqlite
