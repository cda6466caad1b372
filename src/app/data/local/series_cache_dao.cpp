/*
 * Serves the cached series lists, counts and information answers of an account as coroutines over
 * the shared CatalogueCacheTables. A call first awaits the database from the helper, then does its
 * SQL synchronously through m_tables, which is given the series table names here and the row
 * layout as the SeriesRowCodec template argument. Age checks depend on the clock value passed in;
 * reads that pass none ignore age. Cover and backdrop bypass m_tables and read one column of the
 * series row through itemText. Arguments are taken by value because a coroutine may suspend before
 * using them, and a reference could dangle by then.
 */
#include "data/local/series_cache_dao.h"

#include "data/local/series_row_codec.h"
#include "support/json/number_text.h"

namespace tarvio::data {

namespace {

using support::json::Document;
using support::json::trimWhitespace;

// The table of the series rows is not named here: it comes from SeriesRowCodec::kItemsTable.
// Renaming it also means changing kInsertSql and the two SELECT texts for cover and backdrop
// below.
const CatalogueTableNames kSeriesTables{
    .categories = "cache_series_categories",
    .meta = "cache_series_category_meta",
    .info = "cache_series_info",
    .idColumn = "series_id",
    .countColumn = "series_count",
};

// An ORDER BY column cannot be a bound parameter, so the clause goes into the SQL as text, picked
// from these literals. Being literals, they outlive the statement that uses the returned view.
std::string_view orderClause(SeriesOrder order) {
  switch (order) {
    case SeriesOrder::byLastModified:
      // The column holds what SeriesRowCodec::storedLastModified chose, so a series without a time
      // sorts by its number: one stored with 412 comes after one stored with 1700000000.
      return "last_modified DESC, rowid";
    case SeriesOrder::byName:
      // byName leaves the switch for the return below, which also gives the function a result for
      // a value outside the enumerators.
      break;
  }
  // rowid breaks ties, so every read of a list, and the search index, agree on one order.
  return "name COLLATE NOCASE ASC, rowid";
}

}  // namespace

// The helper and the clock are kept as references, so both must outlive this object, and this
// object must outlive its unfinished tasks, which reach them through it.
SeriesCacheDao::SeriesCacheDao(DatabaseHelper& helper, const support::Clock& clock)
    : m_helper(helper), m_clock(clock), m_tables(kSeriesTables) {}

QCoro::Task<void> SeriesCacheDao::saveCategories(std::int64_t accountId,
                                                 std::vector<SeriesCategory> categories) {
  auto db = co_await m_helper.database();
  // The clock is read after the database has been awaited, so time spent waiting for it does not
  // count towards the age of the saved list.
  m_tables.saveCategories(*db, accountId, categories, m_clock.nowMs());
}

QCoro::Task<std::optional<std::vector<SeriesCategory>>> SeriesCacheDao::getCategories(
    std::int64_t accountId, bool allowStale) {
  auto db = co_await m_helper.database();
  // The parser is handed over as a function because the table code is shared, while the record
  // type of a category is particular to series.
  co_return m_tables.categories(*db, accountId, allowStale, m_clock.nowMs(),
                                &seriesCategoryListFromJson);
}

QCoro::Task<std::map<std::string, std::int64_t>> SeriesCacheDao::getAllSeriesCounts(
    std::int64_t accountId) {
  auto db = co_await m_helper.database();
  co_return m_tables.counts(*db, accountId);
}

QCoro::Task<void> SeriesCacheDao::saveSeries(std::int64_t accountId, std::string categoryId,
                                             std::vector<SeriesListItem> series) {
  auto db = co_await m_helper.database();
  // The category id given here is the one the rows are stored under, whatever categoryId the items
  // themselves carry; see SeriesRowCodec::bind.
  m_tables.replaceCategory<SeriesRowCodec>(*db, accountId, categoryId, series, m_clock.nowMs());
}

QCoro::Task<void> SeriesCacheDao::saveSeriesCounts(std::int64_t accountId,
                                                   CategoryItemLists<SeriesListItem> lists) {
  auto db = co_await m_helper.database();
  // Takes the series themselves, not numbers: the lists replace the rows as well as the counts.
  m_tables.replaceAll<SeriesRowCodec>(*db, accountId, lists, m_clock.nowMs());
}

QCoro::Task<bool> SeriesCacheDao::isCategoryFresh(std::int64_t accountId, std::string categoryId) {
  auto db = co_await m_helper.database();
  co_return m_tables.isCategoryFresh(*db, accountId, categoryId, m_clock.nowMs());
}

QCoro::Task<std::optional<std::vector<SeriesListItem>>> SeriesCacheDao::getSeries(
    std::int64_t accountId, std::string categoryId, std::optional<int> limit, int offset,
    SeriesOrder order, bool allowStale) {
  auto db = co_await m_helper.database();
  // Freshness is judged for the category as a whole, from its count-and-time row, not for single
  // series.
  co_return m_tables.categoryPage<SeriesRowCodec>(*db, accountId, categoryId, orderClause(order),
                                                  limit, offset, allowStale, m_clock.nowMs());
}

QCoro::Task<std::vector<SeriesListItem>> SeriesCacheDao::getAllSeries(std::int64_t accountId,
                                                                      std::optional<int> limit,
                                                                      SeriesOrder order,
                                                                      int offset) {
  auto db = co_await m_helper.database();
  // No category restricts the read, and no time is passed, so stale rows are returned too.
  co_return m_tables.items<SeriesRowCodec>(*db, accountId, std::nullopt, orderClause(order), limit,
                                           offset);
}

QCoro::Task<std::vector<SeriesListItem>> SeriesCacheDao::getSeriesByIds(
    std::int64_t accountId, std::vector<std::int64_t> seriesIds) {
  // Answered before the database is awaited, so an empty request cannot fail on opening it.
  if (seriesIds.empty()) co_return {};
  auto db = co_await m_helper.database();
  co_return m_tables.itemsByIds<SeriesRowCodec>(*db, accountId, seriesIds);
}

QCoro::Task<std::vector<SeriesListItem>> SeriesCacheDao::getRecentlyAdded(std::int64_t accountId,
                                                                          int limit) {
  auto db = co_await m_helper.database();
  // Newest first across the categories of the account, starting at offset 0; age plays no part.
  co_return m_tables.items<SeriesRowCodec>(*db, accountId, std::nullopt,
                                           orderClause(SeriesOrder::byLastModified), limit, 0);
}

QCoro::Task<std::int64_t> SeriesCacheDao::getSeriesCount(std::int64_t accountId,
                                                         std::optional<std::string> categoryId) {
  auto db = co_await m_helper.database();
  co_return m_tables.listedCount(*db, accountId, categoryId);
}

QCoro::Task<std::int64_t> SeriesCacheDao::getIndexedSeriesCount(std::int64_t accountId) {
  auto db = co_await m_helper.database();
  co_return m_tables.indexedCount<SeriesRowCodec>(*db, accountId);
}

QCoro::Task<void> SeriesCacheDao::saveSeriesInfo(std::int64_t accountId, std::int64_t seriesId,
                                                 std::string infoJson) {
  auto db = co_await m_helper.database();
  m_tables.saveInfo(*db, accountId, seriesId, infoJson, "series information answer",
                    m_clock.nowMs());
}

QCoro::Task<std::optional<Document>> SeriesCacheDao::getSeriesInfo(std::int64_t accountId,
                                                                   std::int64_t seriesId,
                                                                   bool allowStale) {
  auto db = co_await m_helper.database();
  co_return m_tables.info(*db, accountId, seriesId, allowStale, m_clock.nowMs());
}

// `sql` must have two placeholders, account first and series second, and select the wanted text as
// column 0. This is a plain function, not a coroutine, so taking the database and the text by
// reference and view is enough.
std::optional<std::string> SeriesCacheDao::itemText(support::sqlite::Database& db,
                                                    std::int64_t accountId, std::int64_t seriesId,
                                                    std::string_view sql) const {
  auto select = db.prepare(sql);
  select.bindAll(accountId, seriesId);
  if (!select.step()) return std::nullopt;
  // Declared outside the try so that the handler can add to it; its destructor writes the warning
  // when the function returns.
  SkippedCacheRows skipped(SeriesRowCodec::kItemsTable, accountId);
  try {
    // A NULL column becomes "" and not none. Both callers treat the two alike, since a blank text
    // gives them no result either.
    return select.columnOptionalText(0).value_or("");
  } catch (const support::sqlite::SqliteTypeError& e) {
    skipped.add(e.what());
    return std::nullopt;
  }
}

QCoro::Task<std::optional<std::string>> SeriesCacheDao::getSeriesCover(std::int64_t accountId,
                                                                       std::int64_t seriesId) {
  auto db = co_await m_helper.database();
  auto cover = itemText(*db, accountId, seriesId,
                        "SELECT cover FROM cache_series_items WHERE account_id = ? AND "
                        "series_id = ? LIMIT 1");
  // Trimming serves the test alone: "  " gives none, while " a.jpg " is returned with its spaces.
  if (!cover || trimWhitespace(*cover).empty()) co_return std::nullopt;
  co_return cover;
}

QCoro::Task<std::optional<std::string>> SeriesCacheDao::getSeriesBackdrop(std::int64_t accountId,
                                                                          std::int64_t seriesId) {
  auto db = co_await m_helper.database();
  const auto backdrops = itemText(*db, accountId, seriesId,
                                  "SELECT backdrop_path FROM cache_series_items WHERE "
                                  "account_id = ? AND series_id = ? LIMIT 1");
  if (!backdrops) co_return std::nullopt;
  // splitBackdrops drops empty parts but keeps blank ones, hence the second test after trimming:
  // "| |b.jpg" splits into " " and "b.jpg", and the answer is "b.jpg".
  for (const auto& part : SeriesRowCodec::splitBackdrops(*backdrops)) {
    const auto trimmed = trimWhitespace(part);
    if (!trimmed.empty()) co_return std::string(trimmed);
  }
  co_return std::nullopt;
}

QCoro::Task<std::vector<SeriesListItem>> SeriesCacheDao::searchSeries(
    std::int64_t accountId, std::string query, std::optional<std::string> categoryId,
    SeriesOrder order) {
  // Tests the folded form, so a query that is not empty but folds to nothing also ends here,
  // before the database is awaited. The query is passed on below as it was given.
  if (foldForSearch(query).empty()) co_return {};
  auto db = co_await m_helper.database();
  co_return m_tables.search<SeriesRowCodec>(*db, accountId, query, categoryId, orderClause(order));
}

}  // namespace tarvio::data
