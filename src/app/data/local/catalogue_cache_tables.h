#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/local/category_item_lists.h"
#include "data/local/id_slices.h"
#include "data/local/skipped_cache_rows.h"
#include "data/search/search_folding.h"
#include "support/json/document.h"
#include "support/json/number_text.h"
#include "support/json/writer.h"
#include "support/sqlite/database.h"
#include "support/sqlite/sqlite_error.h"
#include "support/sqlite/transaction.h"

namespace tarvio::data {

// Fixed identifiers of one catalogue's four cache tables (movies or series).
struct CatalogueTableNames {
  std::string_view categories;   // one JSON list of categories per account
  std::string_view meta;         // one row per fetched category: count and fetch time
  std::string_view info;         // one detail answer per item
  std::string_view idColumn;     // the item id column of the item and info tables
  std::string_view countColumn;  // the count column of the meta table
};

// The statements the movie and series caches share, over one catalogue's tables. Item rows go
// through a codec (VodRowCodec, SeriesRowCodec) that names its table and columns and binds and
// reads one row. Every SQL text is built once from fixed identifiers; values are always bound.
// Reads skip and log rows they cannot read (SkippedCacheRows). Called on the loop's thread with
// the open database; holds no connection itself.
class CatalogueCacheTables {
 public:
  // A save of more rows than this gets the larger page cache of BulkWriteScope.
  static constexpr std::size_t kInsertChunkRows = 400;
  // A search stops at this many matches.
  static constexpr std::size_t kSearchCap = 80;
  // Page cache a save of many rows may use, in KiB. With SQLite's default (2 MiB) the three
  // item indexes of a large catalogue spill to the WAL over and over during one save.
  static constexpr std::int64_t kBulkWriteCacheKiB = 64 * 1024;

  explicit CatalogueCacheTables(CatalogueTableNames names);

  // The account's category list, each written by its toJson.
  template <class Category>
  void saveCategories(support::sqlite::Database& db, std::int64_t accountId,
                      const std::vector<Category>& list, std::int64_t nowMs) const;
  // The account's category list read with `readList`; none when there is no row, when it is
  // stale (unless allowStale) or when it cannot be read. A text that is not a list reads as an
  // empty list.
  template <class Category>
  std::optional<std::vector<Category>> categories(
      support::sqlite::Database& db, std::int64_t accountId, bool allowStale, std::int64_t nowMs,
      std::vector<Category> (*readList)(const support::json::Value&)) const;
  // Category id → the count of its meta row.
  std::map<std::string, std::int64_t> counts(support::sqlite::Database& db,
                                             std::int64_t accountId) const;
  bool isCategoryFresh(support::sqlite::Database& db, std::int64_t accountId,
                       std::string_view categoryId, std::int64_t nowMs) const;
  // The sum of the meta counts, or one category's count (0 without a row).
  std::int64_t listedCount(support::sqlite::Database& db, std::int64_t accountId,
                           const std::optional<std::string>& categoryId) const;
  // Stores a detail answer, which must be a JSON object (JsonParseError / JsonTypeError naming
  // `what` otherwise, and nothing is stored).
  void saveInfo(support::sqlite::Database& db, std::int64_t accountId, std::int64_t id,
                std::string_view json, std::string_view what, std::int64_t nowMs) const;
  // The item's detail answer when it is a JSON object; none when there is no row, when it is
  // stale (unless allowStale), or when it is not a readable object.
  std::optional<support::json::Document> info(support::sqlite::Database& db, std::int64_t accountId,
                                              std::int64_t id, bool allowStale,
                                              std::int64_t nowMs) const;
  // Calls fn(id, info text) for each detail row of the ids, whatever its age, in no order.
  template <class Fn>
  void forEachInfo(support::sqlite::Database& db, std::int64_t accountId,
                   const std::vector<std::int64_t>& ids, Fn&& fn) const;

  // In one transaction: the category's item rows replaced by `items`, and its meta row.
  template <class Codec>
  void replaceCategory(support::sqlite::Database& db, std::int64_t accountId,
                       std::string_view categoryId, const std::vector<typename Codec::Item>& items,
                       std::int64_t nowMs) const;
  // In one transaction: every item and meta row of the account replaced by `lists`.
  template <class Codec>
  void replaceAll(support::sqlite::Database& db, std::int64_t accountId,
                  const CategoryItemLists<typename Codec::Item>& lists, std::int64_t nowMs) const;

  // How many item rows the account has.
  template <class Codec>
  std::int64_t indexedCount(support::sqlite::Database& db, std::int64_t accountId) const;
  // Item rows of the account (of one category when given) in `orderClause`, a fixed one-term
  // ORDER BY text of the calling cache; no limit when `limit` is absent.
  template <class Codec>
  std::vector<typename Codec::Item> items(support::sqlite::Database& db, std::int64_t accountId,
                                          const std::optional<std::string>& categoryId,
                                          std::string_view orderClause,
                                          std::optional<std::int64_t> limit,
                                          std::int64_t offset) const;
  // A page of one category: none when the category is not fresh (unless allowStale) or when
  // the page has no readable rows.
  template <class Codec>
  std::optional<std::vector<typename Codec::Item>> categoryPage(
      support::sqlite::Database& db, std::int64_t accountId, const std::string& categoryId,
      std::string_view orderClause, std::optional<std::int64_t> limit, std::int64_t offset,
      bool allowStale, std::int64_t nowMs) const;
  template <class Codec>
  std::vector<typename Codec::Item> itemsByIds(support::sqlite::Database& db,
                                               std::int64_t accountId,
                                               const std::vector<std::int64_t>& ids) const;
  // Every item whose titleMatchKey of its name is not empty and titleKeysRelated to one of
  // `titleKeys`, in `orderClause`; SQLite does the matching, so only those rows are read.
  template <class Codec>
  std::vector<typename Codec::Item> itemsWithRelatedTitles(
      support::sqlite::Database& db, std::int64_t accountId,
      const std::vector<std::string>& titleKeys, std::string_view orderClause) const;
  // The first kSearchCap items, in `orderClause`, whose folded name, or else folded category
  // name, holds the folded query. An empty or blank query gives none without a query. A matching
  // row that cannot be read is skipped (and still counts towards the cap).
  template <class Codec>
  std::vector<typename Codec::Item> search(support::sqlite::Database& db, std::int64_t accountId,
                                           std::string_view query,
                                           const std::optional<std::string>& categoryId,
                                           std::string_view orderClause) const;

 private:
  template <class Codec>
  struct ListRef {
    std::string_view categoryId;
    const std::vector<typename Codec::Item>* items;
  };
  // Writes every item of `lists` under its list's category. Rows go in item id order, which
  // keeps the key index and the table growing at their ends (a third faster for a whole
  // catalogue); an id listed more than once is written once, from its last listing, which is
  // the row that writing each listing in turn would leave.
  template <class Codec>
  static void insertItems(support::sqlite::Statement& insert, std::int64_t accountId,
                          const std::vector<ListRef<Codec>>& lists);
  // When `rows` is more than one chunk, for its lifetime: raises the connection's page cache to
  // kBulkWriteCacheKiB, keeps temporary data (the index sorts) in memory, and frees pages
  // without overwriting them with zeros (a cache holds nothing secret, and the new rows take
  // the freed pages). Puts the previous settings back. Made before the transaction opens.
  class BulkWriteScope {
   public:
    BulkWriteScope(support::sqlite::Database& db, std::size_t rows);
    ~BulkWriteScope();
    BulkWriteScope(const BulkWriteScope&) = delete;
    BulkWriteScope& operator=(const BulkWriteScope&) = delete;

   private:
    // Sets the pragma for the scope, remembering its value; an unreadable one is left alone.
    void set(const char* pragma, std::int64_t value);

    support::sqlite::Database& m_db;
    std::vector<std::pair<const char*, std::int64_t>> m_previous;
  };

  // For a save that writes most of an item table inside an open transaction: the table's
  // secondary indexes are dropped first and built again from the finished rows by recreate(),
  // which sorts once instead of updating three b-trees row by row. A small save among many
  // other rows keeps the indexes. The index definitions are the ones the schema stored.
  class IndexRebuild {
   public:
    IndexRebuild(support::sqlite::Database& db, std::string_view table, std::int64_t accountId,
                 std::size_t rows);
    // Deletes the account's item rows; when it holds the whole table, by SQLite's truncation.
    void deleteAccountRows(support::sqlite::Database& db, std::int64_t accountId) const;
    void recreate(support::sqlite::Database& db) const;

   private:
    std::string m_table;
    bool m_wholeTable = false;
    std::vector<std::string> m_indexSql;
  };

  void saveCategoriesJson(support::sqlite::Database& db, std::int64_t accountId,
                          std::string_view json, std::int64_t nowMs) const;
  std::optional<support::json::Document> categoriesJson(support::sqlite::Database& db,
                                                        std::int64_t accountId, bool allowStale,
                                                        std::int64_t nowMs) const;
  void writeMeta(support::sqlite::Statement& upsert, std::int64_t accountId,
                 std::string_view categoryId, std::size_t count, std::int64_t nowMs) const;
  // SQL function (text, folded query) → 1 when the text, folded for search, holds the query;
  // 0 for NULL and for values that are not text.
  static constexpr std::string_view kSearchMatchFunction = "tarvio_search_match";
  // The same for texts that repeat from row to row (category names): it keeps the last answer.
  static constexpr std::string_view kRepeatedSearchMatchFunction = "tarvio_search_match_repeated";
  // Defines both functions on the connection (again: a reopened connection lacks them).
  static void registerSearchMatch(support::sqlite::Database& db);
  // SQL function (name) → 1 when the name's title key is related to one of `titleKeys`; defined
  // anew for each query, since the keys travel with it.
  static constexpr std::string_view kTitleRelatedFunction = "tarvio_title_related";
  static void registerTitleRelated(support::sqlite::Database& db,
                                   std::vector<std::string> titleKeys);
  // Binds the account (and category) of an item select and its paging.
  static void bindItemFilter(support::sqlite::Statement& select, std::int64_t accountId,
                             const std::optional<std::string>& categoryId);
  template <class Codec>
  static std::string itemSelect(const std::optional<std::string>& categoryId,
                                std::string_view orderClause);
  // Reads every row left in `select`, skipping the ones the codec cannot read.
  template <class Codec>
  static std::vector<typename Codec::Item> readItems(support::sqlite::Statement& select,
                                                     SkippedCacheRows& skipped);

  CatalogueTableNames m_names;
  std::string m_saveCategoriesSql;
  std::string m_categoriesSql;
  std::string m_countsSql;
  std::string m_metaFetchedAtSql;
  std::string m_sumCountSql;
  std::string m_metaCountSql;
  std::string m_upsertMetaSql;
  std::string m_deleteMetaSql;
  std::string m_saveInfoSql;
  std::string m_infoSql;
  std::string m_infoByIdsPrefix;
};

template <class Category>
void CatalogueCacheTables::saveCategories(support::sqlite::Database& db, std::int64_t accountId,
                                          const std::vector<Category>& list,
                                          std::int64_t nowMs) const {
  support::json::Writer w;
  w.beginArray();
  for (const auto& category : list) category.toJson(w);
  w.endArray();
  saveCategoriesJson(db, accountId, w.text(), nowMs);
}

template <class Category>
std::optional<std::vector<Category>> CatalogueCacheTables::categories(
    support::sqlite::Database& db, std::int64_t accountId, bool allowStale, std::int64_t nowMs,
    std::vector<Category> (*readList)(const support::json::Value&)) const {
  const auto document = categoriesJson(db, accountId, allowStale, nowMs);
  if (!document) return std::nullopt;
  const auto root = document->root();
  return root.isArray() ? readList(root) : std::vector<Category>{};
}

template <class Fn>
void CatalogueCacheTables::forEachInfo(support::sqlite::Database& db, std::int64_t accountId,
                                       const std::vector<std::int64_t>& ids, Fn&& fn) const {
  SkippedCacheRows skipped(m_names.info, accountId);
  forEachIdSlice(ids, [&](std::span<const std::int64_t> slice) {
    auto select = db.prepare(m_infoByIdsPrefix + sqlPlaceholders(slice.size()) + ")");
    select.bind(1, accountId);
    for (std::size_t i = 0; i < slice.size(); ++i) select.bind(static_cast<int>(i) + 2, slice[i]);
    while (select.step()) {
      try {
        const auto id = select.columnOptionalInt(0);
        const auto json = select.columnOptionalText(1);
        if (id) fn(*id, json);
      } catch (const support::sqlite::SqliteTypeError& e) {
        skipped.add(e.what());
      }
    }
  });
}

template <class Codec>
void CatalogueCacheTables::insertItems(support::sqlite::Statement& insert, std::int64_t accountId,
                                       const std::vector<ListRef<Codec>>& lists) {
  struct Listing {
    std::int64_t id;
    std::size_t list;
    std::size_t index;
  };
  std::vector<Listing> listings;
  for (std::size_t l = 0; l < lists.size(); ++l) {
    const auto& items = *lists[l].items;
    for (std::size_t i = 0; i < items.size(); ++i)
      listings.push_back({Codec::idOf(items[i]), l, i});
  }
  // Stable: the listings of one id stay in write order, the last one wins.
  std::stable_sort(listings.begin(), listings.end(),
                   [](const Listing& a, const Listing& b) { return a.id < b.id; });
  for (std::size_t k = 0; k < listings.size(); ++k) {
    if (k + 1 < listings.size() && listings[k + 1].id == listings[k].id) continue;
    const auto& listing = listings[k];
    insert.reset();
    Codec::bind(insert, accountId, lists[listing.list].categoryId,
                (*lists[listing.list].items)[listing.index]);
    insert.run();
  }
}

template <class Codec>
void CatalogueCacheTables::replaceCategory(support::sqlite::Database& db, std::int64_t accountId,
                                           std::string_view categoryId,
                                           const std::vector<typename Codec::Item>& items,
                                           std::int64_t nowMs) const {
  const BulkWriteScope cache(db, items.size());
  support::sqlite::Transaction transaction(db, support::sqlite::TransactionKind::immediate);
  db.execute("DELETE FROM " + std::string(Codec::kItemsTable) +
                 " WHERE account_id = ? AND category_id = ?",
             accountId, categoryId);
  auto insert = db.prepare(Codec::kInsertSql);
  insertItems<Codec>(insert, accountId, {{categoryId, &items}});
  auto upsertMeta = db.prepare(m_upsertMetaSql);
  writeMeta(upsertMeta, accountId, categoryId, items.size(), nowMs);
  transaction.commit();
}

template <class Codec>
void CatalogueCacheTables::replaceAll(support::sqlite::Database& db, std::int64_t accountId,
                                      const CategoryItemLists<typename Codec::Item>& lists,
                                      std::int64_t nowMs) const {
  std::size_t rows = 0;
  for (const auto& list : lists) rows += list.second.size();
  const BulkWriteScope cache(db, rows);
  support::sqlite::Transaction transaction(db, support::sqlite::TransactionKind::immediate);
  const IndexRebuild rebuild(db, Codec::kItemsTable, accountId, rows);
  rebuild.deleteAccountRows(db, accountId);
  db.execute(m_deleteMetaSql, accountId);
  std::vector<ListRef<Codec>> refs;
  refs.reserve(lists.size());
  for (const auto& [categoryId, items] : lists) refs.push_back({categoryId, &items});
  auto insert = db.prepare(Codec::kInsertSql);
  insertItems<Codec>(insert, accountId, refs);
  auto upsertMeta = db.prepare(m_upsertMetaSql);
  for (const auto& [categoryId, items] : lists) {
    writeMeta(upsertMeta, accountId, categoryId, items.size(), nowMs);
  }
  rebuild.recreate(db);
  transaction.commit();
}

template <class Codec>
std::int64_t CatalogueCacheTables::indexedCount(support::sqlite::Database& db,
                                                std::int64_t accountId) const {
  auto select = db.prepare("SELECT COUNT(*) AS c FROM " + std::string(Codec::kItemsTable) +
                           " WHERE account_id = ?");
  select.bind(1, accountId);
  return select.step() ? select.columnInt(0) : 0;
}

template <class Codec>
std::string CatalogueCacheTables::itemSelect(const std::optional<std::string>& categoryId,
                                             std::string_view orderClause) {
  std::string sql = "SELECT " + std::string(Codec::kColumns) + " FROM " +
                    std::string(Codec::kItemsTable) + " WHERE account_id = ?";
  sql += categoryId ? " AND category_id = ? ORDER BY +" : " ORDER BY ";
  // With "+" the order's own index cannot serve the ORDER BY, so a category read uses the
  // category index and sorts its few rows instead of walking the account's whole order index.
  sql += orderClause;
  return sql;
}

template <class Codec>
std::vector<typename Codec::Item> CatalogueCacheTables::readItems(
    support::sqlite::Statement& select, SkippedCacheRows& skipped) {
  std::vector<typename Codec::Item> items;
  while (select.step()) {
    try {
      items.push_back(Codec::read(select));
    } catch (const support::sqlite::SqliteTypeError& e) {
      skipped.add(e.what());
    }
  }
  return items;
}

template <class Codec>
std::vector<typename Codec::Item> CatalogueCacheTables::items(
    support::sqlite::Database& db, std::int64_t accountId,
    const std::optional<std::string>& categoryId, std::string_view orderClause,
    std::optional<std::int64_t> limit, std::int64_t offset) const {
  auto select = db.prepare(itemSelect<Codec>(categoryId, orderClause) + " LIMIT ? OFFSET ?");
  bindItemFilter(select, accountId, categoryId);
  const int next = categoryId ? 3 : 2;
  select.bind(next, limit ? std::max<std::int64_t>(*limit, 0) : std::int64_t{-1});
  select.bind(next + 1, std::max<std::int64_t>(offset, 0));
  SkippedCacheRows skipped(Codec::kItemsTable, accountId);
  return readItems<Codec>(select, skipped);
}

template <class Codec>
std::optional<std::vector<typename Codec::Item>> CatalogueCacheTables::categoryPage(
    support::sqlite::Database& db, std::int64_t accountId, const std::string& categoryId,
    std::string_view orderClause, std::optional<std::int64_t> limit, std::int64_t offset,
    bool allowStale, std::int64_t nowMs) const {
  if (!allowStale && !isCategoryFresh(db, accountId, categoryId, nowMs)) return std::nullopt;
  auto page = items<Codec>(db, accountId, categoryId, orderClause, limit, offset);
  if (page.empty()) return std::nullopt;
  return page;
}

template <class Codec>
std::vector<typename Codec::Item> CatalogueCacheTables::itemsByIds(
    support::sqlite::Database& db, std::int64_t accountId,
    const std::vector<std::int64_t>& ids) const {
  std::vector<typename Codec::Item> found;
  SkippedCacheRows skipped(Codec::kItemsTable, accountId);
  forEachIdSlice(ids, [&](std::span<const std::int64_t> slice) {
    auto select =
        db.prepare("SELECT " + std::string(Codec::kColumns) + " FROM " +
                   std::string(Codec::kItemsTable) + " WHERE account_id = ? AND " +
                   std::string(m_names.idColumn) + " IN (" + sqlPlaceholders(slice.size()) + ")");
    select.bind(1, accountId);
    for (std::size_t i = 0; i < slice.size(); ++i) select.bind(static_cast<int>(i) + 2, slice[i]);
    auto part = readItems<Codec>(select, skipped);
    found.insert(found.end(), std::make_move_iterator(part.begin()),
                 std::make_move_iterator(part.end()));
  });
  return found;
}

template <class Codec>
std::vector<typename Codec::Item> CatalogueCacheTables::itemsWithRelatedTitles(
    support::sqlite::Database& db, std::int64_t accountId,
    const std::vector<std::string>& titleKeys, std::string_view orderClause) const {
  if (titleKeys.empty()) return {};
  registerTitleRelated(db, titleKeys);
  // A scan in file order ("+" keeps the account index out), as the search does.
  auto select = db.prepare("SELECT " + std::string(Codec::kColumns) + " FROM " +
                           std::string(Codec::kItemsTable) + " WHERE +account_id = ? AND " +
                           std::string(kTitleRelatedFunction) + "(name) ORDER BY +" +
                           std::string(orderClause));
  select.bind(1, accountId);
  SkippedCacheRows skipped(Codec::kItemsTable, accountId);
  return readItems<Codec>(select, skipped);
}

template <class Codec>
std::vector<typename Codec::Item> CatalogueCacheTables::search(
    support::sqlite::Database& db, std::int64_t accountId, std::string_view query,
    const std::optional<std::string>& categoryId, std::string_view orderClause) const {
  const std::string folded = foldForSearch(support::json::trimWhitespace(query));
  if (folded.empty()) return {};
  registerSearchMatch(db);
  // The matching runs inside SQLite, which keeps the first kSearchCap matches in the order:
  // the same rows as walking the whole list in order and stopping at the cap, without reading
  // the rows that do not match. Without a category the table is scanned in file order ("+"
  // keeps the account indexes out), which is far cheaper than a walk by index.
  std::string sql =
      "SELECT " + std::string(Codec::kColumns) + " FROM " + std::string(Codec::kItemsTable) +
      (categoryId ? " WHERE account_id = ? AND category_id = ?" : " WHERE +account_id = ?") +
      " AND (" + std::string(kSearchMatchFunction) + "(name, ?) OR " +
      std::string(kRepeatedSearchMatchFunction) + "(category_name, ?)) ORDER BY +" +
      std::string(orderClause) + " LIMIT " + std::to_string(kSearchCap);
  auto select = db.prepare(sql);
  bindItemFilter(select, accountId, categoryId);
  const int next = categoryId ? 3 : 2;
  select.bind(next, folded);
  select.bind(next + 1, folded);
  SkippedCacheRows skipped(Codec::kItemsTable, accountId);
  return readItems<Codec>(select, skipped);
}

}  // namespace tarvio::data
