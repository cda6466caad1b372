/*
 * Holds the SQL shared by catalogue caches that differ only in table and column names, and the
 * helpers for replacing a large list quickly. Statements are built once from the given names, and
 * each call receives the database and the current time from its caller. Reads treat a missing,
 * stale or wrongly typed value as a cache miss or a zero count, while other database errors reach
 * the caller. For a bulk replacement, IndexRebuild drops the indexes, the account's rows are
 * deleted and rewritten, and recreate brings the indexes back.
 */
#include "data/local/catalogue_cache_tables.h"

#include <algorithm>
#include <variant>

#include <sqlite3.h>

#include "data/local/cache_lifetime.h"
#include "data/local/category_counts.h"
#include "support/json/lenient.h"
#include "support/memory/heap.h"

namespace tarvio::data {

using support::sqlite::Database;
using support::sqlite::SqliteTypeError;
using support::sqlite::Statement;

namespace {

std::string text(std::initializer_list<std::string_view> parts) {
  std::string joined;
  for (const auto part : parts) joined += part;
  return joined;
}

}  // namespace

// SQLite cannot bind table or column names, so they are joined into the text here and must come
// from fixed lists; only values use question marks. The last statement is a prefix ending in an
// open bracket: its user has to add one placeholder per id and the closing bracket.
CatalogueCacheTables::CatalogueCacheTables(CatalogueTableNames n)
    : m_names(n),
      m_saveCategoriesSql(text({"INSERT OR REPLACE INTO ", n.categories,
                                " (account_id, categories_json, fetched_at) VALUES (?, ?, ?)"})),
      m_categoriesSql(text({"SELECT categories_json, fetched_at FROM ", n.categories,
                            " WHERE account_id = ? LIMIT 1"})),
      m_countsSql(
          text({"SELECT category_id, ", n.countColumn, " FROM ", n.meta, " WHERE account_id = ?"})),
      m_metaFetchedAtSql(text({"SELECT fetched_at FROM ", n.meta,
                               " WHERE account_id = ? AND category_id = ? LIMIT 1"})),
      m_sumCountSql(text({"SELECT COALESCE(SUM(", n.countColumn, "), 0) AS total FROM ", n.meta,
                          " WHERE account_id = ?"})),
      m_metaCountSql(text({"SELECT ", n.countColumn, " FROM ", n.meta,
                           " WHERE account_id = ? AND category_id = ? LIMIT 1"})),
      m_upsertMetaSql(text({"INSERT OR REPLACE INTO ", n.meta, " (account_id, category_id, ",
                            n.countColumn, ", fetched_at) VALUES (?, ?, ?, ?)"})),
      m_deleteMetaSql(text({"DELETE FROM ", n.meta, " WHERE account_id = ?"})),
      m_saveInfoSql(text({"INSERT OR REPLACE INTO ", n.info, " (account_id, ", n.idColumn,
                          ", info_json, fetched_at) VALUES (?, ?, ?, ?)"})),
      m_infoSql(text({"SELECT info_json, fetched_at FROM ", n.info, " WHERE account_id = ? AND ",
                      n.idColumn, " = ? LIMIT 1"})),
      m_infoByIdsPrefix(text({"SELECT ", n.idColumn, ", info_json FROM ", n.info,
                              " WHERE account_id = ? AND ", n.idColumn, " IN ("})) {}

// The text is stored without being parsed, unlike in saveInfo; unreadable JSON is met only when
// categoriesJson parses it.
void CatalogueCacheTables::saveCategoriesJson(Database& db, std::int64_t accountId,
                                              std::string_view json, std::int64_t nowMs) const {
  db.execute(m_saveCategoriesSql, accountId, json, nowMs);
}

std::optional<support::json::Document> CatalogueCacheTables::categoriesJson(
    Database& db, std::int64_t accountId, bool allowStale, std::int64_t nowMs) const {
  auto select = db.prepare(m_categoriesSql);
  select.bind(1, accountId);
  if (!select.step()) return std::nullopt;
  SkippedCacheRows skipped(m_names.categories, accountId);
  try {
    // Age is checked before parsing, so a stale list costs no JSON work. With the lifetime of
    // 21,600,000 ms, a list exactly that old is still returned and one a millisecond older is not.
    // When stale rows are allowed, the fetch time is not even read.
    if (!allowStale &&
        isCacheRowStale(select.columnOptionalInt(1), kCategoryCacheLifetimeMs, nowMs)) {
      return std::nullopt;
    }
    return skipped.parse(select.columnText(0));
  } catch (const SqliteTypeError& e) {
    skipped.add(e.what());
    return std::nullopt;
  }
}

std::map<std::string, std::int64_t> CatalogueCacheTables::counts(Database& db,
                                                                 std::int64_t accountId) const {
  auto select = db.prepare(m_countsSql);
  select.bind(1, accountId);
  return readCategoryCounts(select, m_names.meta, accountId);
}

bool CatalogueCacheTables::isCategoryFresh(Database& db, std::int64_t accountId,
                                           std::string_view categoryId, std::int64_t nowMs) const {
  auto select = db.prepare(m_metaFetchedAtSql);
  select.bindAll(accountId, categoryId);
  // Without a meta row there is no record of a fetch, so the category counts as not fresh; a fetch
  // time of the wrong type ends the same way below.
  if (!select.step()) return false;
  SkippedCacheRows skipped(m_names.meta, accountId);
  try {
    return !isCacheRowStale(select.columnOptionalInt(0), kCategoryCacheLifetimeMs, nowMs);
  } catch (const SqliteTypeError& e) {
    skipped.add(e.what());
    return false;
  }
}

std::int64_t CatalogueCacheTables::listedCount(Database& db, std::int64_t accountId,
                                               const std::optional<std::string>& categoryId) const {
  // The sum has one placeholder and the single-category query has two, so the second bind must
  // follow the same condition. The sum yields a row even for an account with no categories,
  // whereas the single query may yield none.
  auto select = db.prepare(categoryId ? m_metaCountSql : m_sumCountSql);
  select.bind(1, accountId);
  if (categoryId) select.bind(2, *categoryId);
  if (!select.step()) return 0;
  SkippedCacheRows skipped(m_names.meta, accountId);
  try {
    return select.columnOptionalInt(0).value_or(0);
  } catch (const SqliteTypeError& e) {
    skipped.add(e.what());
    return 0;
  }
}

void CatalogueCacheTables::saveInfo(Database& db, std::int64_t accountId, std::int64_t id,
                                    std::string_view json, std::string_view what,
                                    std::int64_t nowMs) const {
  // Parsed only as a check, before the write, so a text that is not a JSON object leaves the
  // earlier row in place. What gets stored is the given text, not a re-serialised form.
  support::json::requireObject(support::json::Document::parse(json).root(), what);
  db.execute(m_saveInfoSql, accountId, id, json, nowMs);
}

std::optional<support::json::Document> CatalogueCacheTables::info(Database& db,
                                                                  std::int64_t accountId,
                                                                  std::int64_t id, bool allowStale,
                                                                  std::int64_t nowMs) const {
  auto select = db.prepare(m_infoSql);
  select.bindAll(accountId, id);
  if (!select.step()) return std::nullopt;
  SkippedCacheRows skipped(m_names.info, accountId);
  try {
    if (!allowStale && isCacheRowStale(select.columnOptionalInt(1), kInfoCacheLifetimeMs, nowMs)) {
      return std::nullopt;
    }
    auto document = skipped.parse(select.columnText(0));
    // A detail answer must be an object; valid JSON of another kind, such as an array, counts as a
    // miss. categoriesJson makes no such check on its root.
    if (!document || !document->root().isObject()) return std::nullopt;
    return document;
  } catch (const SqliteTypeError& e) {
    skipped.add(e.what());
    return std::nullopt;
  }
}

// Small writes return at once and leave m_previous empty, so the destructor has nothing to undo.
// Changing temp_store makes SQLite delete the connection's temporary tables, so none may be needed
// across the start or end of this scope.
CatalogueCacheTables::BulkWriteScope::BulkWriteScope(Database& db, std::size_t rows) : m_db(db) {
  if (rows <= kInsertChunkRows) return;
  const auto cache = db.queryValue("PRAGMA cache_size");
  // Negative sizes are KiB; a larger cache already set is kept.
  if (cache && std::holds_alternative<std::int64_t>(*cache) &&
      !(std::get<std::int64_t>(*cache) < 0 &&
        -std::get<std::int64_t>(*cache) >= kBulkWriteCacheKiB)) {
    set("cache_size", -kBulkWriteCacheKiB);
  }
  set("temp_store", 2);     // MEMORY
  set("secure_delete", 2);  // FAST: only what costs no extra writes
}

void CatalogueCacheTables::BulkWriteScope::set(const char* pragma, std::int64_t value) {
  const auto current = m_db.queryValue(std::string("PRAGMA ") + pragma);
  if (!current || !std::holds_alternative<std::int64_t>(*current)) return;
  if (std::get<std::int64_t>(*current) == value) return;
  m_db.exec(std::string("PRAGMA ") + pragma + " = " + std::to_string(value));
  // Recorded only after the change succeeded, so the destructor restores just the settings that
  // this scope altered.
  m_previous.emplace_back(pragma, std::get<std::int64_t>(*current));
}

CatalogueCacheTables::BulkWriteScope::~BulkWriteScope() {
  for (const auto& [pragma, value] : m_previous) {
    // Each setting has its own try block: one failed restore must not stop the next, and no
    // exception may leave a destructor.
    try {
      m_db.exec(std::string("PRAGMA ") + pragma + " = " + std::to_string(value));
    } catch (...) {
      // Each setting only costs memory or privacy of cache pages until the connection closes.
    }
  }
  // The smaller cache freed the bulk pages; they go back to the system, not to the next
  // allocation that may never come.
  if (!m_previous.empty()) support::memory::Heap::trimSoon();
}

// Decides whether to drop the indexes for the coming write. Say the table has 100,000 rows, 60,000
// of them this account's: 50,000 new rows exceed the 40,000 others, so the indexes go; with 60,000
// others they would stay. The caller needs one write transaction around this constructor, the
// delete, the inserts and recreate, so that a failure brings the indexes back and the counts stay
// true.
CatalogueCacheTables::IndexRebuild::IndexRebuild(Database& db, std::string_view table,
                                                 std::int64_t accountId, std::size_t rows)
    : m_table(table) {
  if (rows <= kInsertChunkRows) return;
  const auto count = [&](const std::string& sql, auto... args) {
    const auto v = db.queryValue(sql, args...);
    return v && std::holds_alternative<std::int64_t>(*v) ? std::get<std::int64_t>(*v) : 0;
  };
  const std::int64_t total = count("SELECT COUNT(*) FROM " + m_table);
  const std::int64_t own =
      count("SELECT COUNT(*) FROM " + m_table + " WHERE account_id = ?", accountId);
  // Also true for an empty table. It is set before the index decision, so the quick delete can
  // apply even when the indexes stay.
  m_wholeTable = own == total;
  // Building an index costs about as much per row as keeping it during a bulk write: worth it
  // when the new rows are at least as many as the other accounts' rows.
  const auto others = static_cast<std::size_t>(total - own);
  if (rows < others) return;
  // Indexes that SQLite makes itself for PRIMARY KEY and UNIQUE have no SQL text and cannot be
  // dropped, so they are left out.
  auto select = db.prepare(
      "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT "
      "NULL");
  select.bind(1, m_table);
  std::vector<std::string> names;
  while (select.step()) {
    names.push_back(select.columnText(0));
    m_indexSql.push_back(select.columnText(1));
  }
  // Dropped only after the query has run to its end, because SQLite refuses to drop an index while
  // a statement is still reading.
  for (const auto& name : names) db.exec("DROP INDEX \"" + name + "\"");
}

void CatalogueCacheTables::IndexRebuild::deleteAccountRows(Database& db,
                                                           std::int64_t accountId) const {
  // Relies on the counts taken in the constructor: rows of another account added since then would
  // be deleted too.
  if (m_wholeTable) {
    db.exec("DELETE FROM " + m_table);  // no WHERE: SQLite drops the pages instead of each row
  } else {
    db.execute("DELETE FROM " + m_table + " WHERE account_id = ?", accountId);
  }
}

// Meant to run after the inserts, so each index is built once over the finished table. If nothing
// was dropped, the list is empty and this does nothing.
void CatalogueCacheTables::IndexRebuild::recreate(Database& db) const {
  for (const auto& sql : m_indexSql) db.exec(sql);
}

void CatalogueCacheTables::writeMeta(Statement& upsert, std::int64_t accountId,
                                     std::string_view categoryId, std::size_t count,
                                     std::int64_t nowMs) const {
  // The same prepared statement serves many categories, and SQLite rejects new bindings until a
  // statement that has run is reset.
  upsert.reset();
  upsert.bindAll(accountId, categoryId, static_cast<std::int64_t>(count), nowMs);
  upsert.run();
}

namespace {

// The last text and query a search function answered, for texts that repeat row after row.
struct SearchMatchMemo {
  std::string text;
  std::string query;
  bool answer = false;
  // False until the first answer and while the fields are being replaced.
  bool valid = false;
};

// Runs inside sqlite3_step on the calling thread; no exception may leave it. The user data is
// a SearchMatchMemo or null.
void searchMatch(sqlite3_context* context, int, sqlite3_value** args) {
  // NULL and non-text values simply do not match; they do not fail the query.
  if (sqlite3_value_type(args[0]) != SQLITE_TEXT || sqlite3_value_type(args[1]) != SQLITE_TEXT) {
    sqlite3_result_int(context, 0);
    return;
  }
  const auto view = [](sqlite3_value* value) {
    // The text is fetched before its length, since fetching may convert the value to UTF-8 and so
    // change the byte count.
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return std::string_view(text, static_cast<std::size_t>(sqlite3_value_bytes(value)));
  };
  const std::string_view text = view(args[0]);
  const std::string_view query = view(args[1]);
  auto* memo = static_cast<SearchMatchMemo*>(sqlite3_user_data(context));
  try {
    // Only the last pair is remembered, so this pays off for neighbouring equal texts: with one
    // query, the texts A, A, B, A are folded three times, not four.
    if (memo && memo->valid && memo->text == text && memo->query == query) {
      sqlite3_result_int(context, memo->answer ? 1 : 0);
      return;
    }
    thread_local std::string folded;  // reused across rows: a search may fold every name
    // Only the row's text is folded here, so the query must arrive already folded or it may miss
    // matches. An empty query is found in every text.
    foldForSearch(text, folded);
    const bool answer = folded.find(query) != std::string::npos;
    if (memo) {
      // Copying the strings can run out of memory halfway; the cleared flag keeps a later row from
      // trusting a half-written memo.
      memo->valid = false;
      memo->text = text;
      memo->query = query;
      memo->answer = answer;
      memo->valid = true;
    }
    sqlite3_result_int(context, answer ? 1 : 0);
  } catch (...) {
    // Whatever was thrown becomes SQLite's out-of-memory error, which makes the running step fail
    // instead of giving a wrong answer.
    sqlite3_result_error_nomem(context);
  }
}

void destroyMemo(void* memo) { delete static_cast<SearchMatchMemo*>(memo); }

// Takes over `memo`, which SQLite deletes when the function is replaced or the connection closes.
// The deterministic flag holds with a memo too, as it only repeats an answer for equal arguments.
// Direct-only keeps the function out of views, triggers and other schema SQL.
void defineSearchFunction(Database& db, std::string_view name, SearchMatchMemo* memo) {
  const int rc =
      sqlite3_create_function_v2(db.handle(), std::string(name).c_str(), 2,
                                 SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY, memo,
                                 &searchMatch, nullptr, nullptr, memo ? &destroyMemo : nullptr);
  // On failure SQLite has already called the destructor on `memo`.
  if (rc != SQLITE_OK) {
    throw support::sqlite::SqliteError::fromHandle(db.handle(), rc, "define search function");
  }
}

// Runs inside sqlite3_step like searchMatch; the user data is the query's title keys.
void titleRelated(sqlite3_context* context, int, sqlite3_value** args) {
  if (sqlite3_value_type(args[0]) != SQLITE_TEXT) {
    sqlite3_result_int(context, 0);
    return;
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
  const std::string_view name(text, static_cast<std::size_t>(sqlite3_value_bytes(args[0])));
  const auto& keys = *static_cast<const std::vector<std::string>*>(sqlite3_user_data(context));
  try {
    const std::string key = titleMatchKey(name);
    // A name whose key comes out empty is related to nothing; otherwise one related wanted key is
    // enough.
    const bool related =
        !key.empty() && std::any_of(keys.begin(), keys.end(), [&](const std::string& wanted) {
          return titleKeysRelated(key, wanted);
        });
    sqlite3_result_int(context, related ? 1 : 0);
  } catch (...) {
    sqlite3_result_error_nomem(context);
  }
}

void destroyTitleKeys(void* keys) { delete static_cast<std::vector<std::string>*>(keys); }

}  // namespace

// Registering again on the same connection replaces the earlier keys and frees them, so no
// statement may be running then. The function is not marked deterministic, because its answer
// depends on the keys registered last as well as on its argument.
void CatalogueCacheTables::registerTitleRelated(Database& db, std::vector<std::string> titleKeys) {
  auto* keys = new std::vector<std::string>(std::move(titleKeys));
  const int rc = sqlite3_create_function_v2(db.handle(), std::string(kTitleRelatedFunction).c_str(),
                                            1, SQLITE_UTF8 | SQLITE_DIRECTONLY, keys, &titleRelated,
                                            nullptr, nullptr, &destroyTitleKeys);
  // On failure SQLite has already called the destructor on `keys`.
  if (rc != SQLITE_OK) {
    throw support::sqlite::SqliteError::fromHandle(db.handle(), rc, "define title function");
  }
}

// The two functions give equal answers. The plain one suits texts that differ from row to row; the
// other owns a memo for texts that repeat.
void CatalogueCacheTables::registerSearchMatch(Database& db) {
  defineSearchFunction(db, kSearchMatchFunction, nullptr);
  defineSearchFunction(db, kRepeatedSearchMatchFunction, new SearchMatchMemo());
}

// The query must place the account id as its first parameter and the category, if there is one, as
// its second. Further parameters therefore start at 3 with a category and at 2 without.
void CatalogueCacheTables::bindItemFilter(Statement& select, std::int64_t accountId,
                                          const std::optional<std::string>& categoryId) {
  select.bind(1, accountId);
  if (categoryId) select.bind(2, *categoryId);
}

}  // namespace tarvio::data
