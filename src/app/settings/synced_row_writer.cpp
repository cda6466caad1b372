/*
 * Turns JSON objects and query results into key/value rows, and replaces or deletes table rows.
 * The insert and both deletes pass the table name through columns() before it is spliced into SQL,
 * which rejects unknown tables and fills the column cache. insert() also keeps one prepared
 * statement per table, so a run of rows with the same keys in the same order prepares its SQL
 * once. No transaction is opened here, and errors leave as exceptions for the caller.
 */
#include "settings/synced_row_writer.h"

#include <algorithm>
#include <set>

namespace tarvio::settings {

namespace json = support::json;
namespace sqlite = support::sqlite;

namespace {

// The key is used only in the error texts. An integer for which int64() gives nothing throws
// instead of being stored as an approximate real.
sqlite::Value cellFromJson(std::string_view key, const json::Value& value) {
  switch (value.kind()) {
    case json::Kind::null:
      return std::monostate{};
    case json::Kind::integer:
      if (auto integer = value.int64()) return *integer;
      throw SyncedRowError("value of \"" + std::string(key) + "\" is out of range");
    case json::Kind::real:
      return *value.real();
    case json::Kind::string:
      return std::string(*value.string());
    default:
      throw SyncedRowError("value of \"" + std::string(key) + "\" is a " +
                           json::kindName(value.kind()));
  }
}

}  // namespace

SyncedRowWriter::SyncedRowWriter(sqlite::Database& db) : m_db(db) {}

SyncedRowWriter::~SyncedRowWriter() = default;

SyncedRowWriter::Row SyncedRowWriter::rowFromJson(const json::Value& object) {
  if (!object.isObject()) throw SyncedRowError("row is not an object");
  Row row;
  row.reserve(object.size());
  for (const auto& member : object.members()) {
    // A repeated key is not checked here; insert() rejects it.
    row.emplace_back(std::string(member.key), cellFromJson(member.key, member.value));
  }
  return row;
}

SyncedRowWriter::Row SyncedRowWriter::rowFromStored(const sqlite::Row& stored) {
  Row row;
  row.reserve(stored.names().size());
  for (std::size_t i = 0; i < stored.names().size(); ++i) {
    row.emplace_back(stored.names()[i], stored.values()[i]);
  }
  return row;
}

const std::vector<std::string>& SyncedRowWriter::columns(std::string_view table) {
  // The returned reference stays valid while other tables are added, since map nodes do not move.
  // A column added to the table after the first call is not seen by this writer.
  if (auto found = m_columns.find(table); found != m_columns.end()) return found->second;
  // The table's name is bound, never spliced: it is only trusted once it has columns.
  auto statement = m_db.prepare("SELECT name FROM pragma_table_info(?)");
  statement.bind(1, table);
  std::vector<std::string> names;
  while (statement.step()) names.push_back(statement.columnText(0));
  if (names.empty()) throw SyncedRowError("unknown table \"" + std::string(table) + "\"");
  return m_columns.emplace(std::string(table), std::move(names)).first->second;
}

bool SyncedRowWriter::hasColumn(std::string_view table, std::string_view column) {
  const auto& names = columns(table);
  return std::find(names.begin(), names.end(), column) != names.end();
}

void SyncedRowWriter::insert(std::string_view table, const Row& row) {
  const auto& names = columns(table);
  std::set<std::string_view> seen;
  for (const auto& [key, value] : row) {
    if (std::find(names.begin(), names.end(), key) == names.end()) {
      throw SyncedRowError("table \"" + std::string(table) + "\" has no column \"" + key + "\"");
    }
    if (!seen.insert(key).second) throw SyncedRowError("column \"" + key + "\" given twice");
  }

  auto cached = m_inserts.find(table);
  // Order counts because values are bound by position: a row (id, name) after a row (name, id)
  // prepares a new statement.
  const bool sameKeys =
      cached != m_inserts.end() &&
      std::equal(cached->second.keys.begin(), cached->second.keys.end(), row.begin(), row.end(),
                 [](const std::string& a, const auto& cell) { return a == cell.first; });
  if (!sameKeys) {
    std::string sql = "INSERT OR REPLACE INTO " + quoted(table);
    std::vector<std::string> keys;
    // SQLite accepts no empty column list, hence the separate form. Keys id and name give ("id",
    // "name") VALUES (?, ?).
    if (row.empty()) {
      sql += " DEFAULT VALUES";
    } else {
      std::string placeholders;
      sql += " (";
      for (const auto& [key, value] : row) {
        if (!keys.empty()) {
          sql += ", ";
          placeholders += ", ";
        }
        sql += quoted(key);
        placeholders += '?';
        keys.push_back(key);
      }
      sql += ") VALUES (" + placeholders + ")";
    }
    auto statement = m_db.prepare(sql);
    // The old entry goes only after the new SQL has been prepared, so a failing prepare leaves it
    // usable. It must go, as emplace would not overwrite it.
    if (cached != m_inserts.end()) m_inserts.erase(cached);
    cached =
        m_inserts.emplace(std::string(table), CachedInsert{std::move(keys), std::move(statement)})
            .first;
  }
  auto& statement = cached->second.statement;
  // SQLite refuses new bindings on a statement that has been stepped until it is reset.
  statement.reset();
  int index = 1;
  for (const auto& [key, value] : row) statement.bind(index++, value);
  statement.run();
}

void SyncedRowWriter::clear(std::string_view table) {
  // Called for its check alone: it throws before an unknown name reaches the SQL.
  columns(table);
  m_db.exec("DELETE FROM " + quoted(table));
}

void SyncedRowWriter::clearAccount(std::string_view table, std::int64_t accountId) {
  if (!hasColumn(table, "account_id")) {
    throw SyncedRowError("table \"" + std::string(table) + "\" has no account_id");
  }
  m_db.execute("DELETE FROM " + quoted(table) + " WHERE account_id = ?", accountId);
}

std::string SyncedRowWriter::quoted(std::string_view identifier) {
  std::string out = "\"";
  for (char c : identifier) {
    // A name a"b comes out as "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

}  // namespace tarvio::settings
