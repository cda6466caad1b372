/*
 * Serves the movie part of the catalogue cache by joining three things: the database from the
 * helper, the shared table code in m_tables, and VodRowCodec, which turns rows into movies. A
 * typical call awaits the database, then makes one call on m_tables with the current time where
 * freshness or a stamp matters. Detail answers are kept as JSON text, from which the genre and
 * backdrop reads pick single fields. Reads given an empty list of ids or titles, or a query that
 * folds to nothing, return before the database is awaited.
 */
#include "data/local/vod_cache_dao.h"

#include "data/local/vod_row_codec.h"
#include "support/json/lenient.h"
#include "support/json/number_text.h"

namespace tarvio::data {

namespace {

using support::json::Document;
using support::json::Value;

// Points the shared catalogue code at the movie tables and their column names. The info table's
// name is also used below to set up the tracking of skipped rows.
const CatalogueTableNames kVodTables{
    .categories = "cache_vod_categories",
    .meta = "cache_vod_category_meta",
    .info = "cache_vod_info",
    .idColumn = "stream_id",
    .countColumn = "stream_count",
};

// Gives fixed SQL text for an ORDER BY. The views point at string literals, so they stay valid for
// the whole run, and no caller text enters the clause. byName leaves the switch for the last
// return, which also serves as the fallback.
std::string_view orderClause(VodOrder order) {
  switch (order) {
    case VodOrder::byAdded:
      return "added DESC, rowid";
    case VodOrder::byName:
      break;
  }
  // rowid breaks ties, so every read of a list, and the search index, agree on one order.
  return "name COLLATE NOCASE ASC, rowid";
}

// "info" → "genre" of a detail answer, trimmed; "" when the answer has another shape.
std::string genreOf(const Value& answer) {
  const Value info = answer["info"];
  if (!info.isObject()) return {};
  return std::string(support::json::trimWhitespace(support::json::textOf(info, "genre")));
}

}  // namespace

VodCacheDao::VodCacheDao(DatabaseHelper& helper, const support::Clock& clock)
    : m_helper(helper), m_clock(clock), m_tables(kVodTables) {}

// The list is taken by value because the coroutine may suspend at the co_await: a reference to a
// caller's temporary could be dead by the time it resumes. The other methods take their strings
// and vectors by value for the same reason.
QCoro::Task<void> VodCacheDao::saveCategories(std::int64_t accountId,
                                              std::vector<VodCategory> categories) {
  auto db = co_await m_helper.database();
  m_tables.saveCategories(*db, accountId, categories, m_clock.nowMs());
}

QCoro::Task<std::optional<std::vector<VodCategory>>> VodCacheDao::getCategories(
    std::int64_t accountId, bool allowStale) {
  auto db = co_await m_helper.database();
  // The clock is read after the await, so time spent waiting for the database counts towards the
  // list's age. The function passed last turns the cached text into movie categories.
  co_return m_tables.categories(*db, accountId, allowStale, m_clock.nowMs(),
                                &vodCategoryListFromJson);
}

QCoro::Task<std::map<std::string, std::int64_t>> VodCacheDao::getAllStreamCounts(
    std::int64_t accountId) {
  auto db = co_await m_helper.database();
  co_return m_tables.counts(*db, accountId);
}

QCoro::Task<void> VodCacheDao::saveStreams(std::int64_t accountId, std::string categoryId,
                                           std::vector<VodStream> movies) {
  auto db = co_await m_helper.database();
  m_tables.replaceCategory<VodRowCodec>(*db, accountId, categoryId, movies, m_clock.nowMs());
}

// The lists carry whole movies, not just numbers, and the movie rows are replaced along with the
// counts. To refresh one category and leave the rest of the index in place, use saveStreams.
QCoro::Task<void> VodCacheDao::saveStreamCounts(std::int64_t accountId,
                                                CategoryItemLists<VodStream> lists) {
  auto db = co_await m_helper.database();
  m_tables.replaceAll<VodRowCodec>(*db, accountId, lists, m_clock.nowMs());
}

QCoro::Task<bool> VodCacheDao::isCategoryFresh(std::int64_t accountId, std::string categoryId) {
  auto db = co_await m_helper.database();
  co_return m_tables.isCategoryFresh(*db, accountId, categoryId, m_clock.nowMs());
}

QCoro::Task<std::optional<std::vector<VodStream>>> VodCacheDao::getStreams(
    std::int64_t accountId, std::string categoryId, std::optional<int> limit, int offset,
    VodOrder order, bool allowStale) {
  auto db = co_await m_helper.database();
  co_return m_tables.categoryPage<VodRowCodec>(*db, accountId, categoryId, orderClause(order),
                                               limit, offset, allowStale, m_clock.nowMs());
}

QCoro::Task<std::vector<VodStream>> VodCacheDao::getAllStreams(std::int64_t accountId,
                                                               std::optional<int> limit, int offset,
                                                               VodOrder order) {
  auto db = co_await m_helper.database();
  // nullopt in the category's place means all categories. No time is passed, so freshness plays no
  // part here, unlike in getStreams.
  co_return m_tables.items<VodRowCodec>(*db, accountId, std::nullopt, orderClause(order), limit,
                                        offset);
}

QCoro::Task<std::vector<VodStream>> VodCacheDao::getStreamsByIds(
    std::int64_t accountId, std::vector<std::int64_t> streamIds) {
  if (streamIds.empty()) co_return {};
  auto db = co_await m_helper.database();
  co_return m_tables.itemsByIds<VodRowCodec>(*db, accountId, streamIds);
}

QCoro::Task<std::vector<VodStream>> VodCacheDao::getRecentlyAdded(std::int64_t accountId,
                                                                  int limit) {
  auto db = co_await m_helper.database();
  // The same read as getAllStreams, with the newest-first order and offset 0. Movies with an equal
  // added value come in rowid order.
  co_return m_tables.items<VodRowCodec>(*db, accountId, std::nullopt,
                                        orderClause(VodOrder::byAdded), limit, 0);
}

QCoro::Task<std::vector<VodStream>> VodCacheDao::getStreamsWithRelatedTitles(
    std::int64_t accountId, std::vector<std::string> titleKeys) {
  if (titleKeys.empty()) co_return {};
  auto db = co_await m_helper.database();
  co_return m_tables.itemsWithRelatedTitles<VodRowCodec>(*db, accountId, titleKeys,
                                                         orderClause(VodOrder::byName));
}

QCoro::Task<std::int64_t> VodCacheDao::getStreamCount(std::int64_t accountId,
                                                      std::optional<std::string> categoryId) {
  auto db = co_await m_helper.database();
  co_return m_tables.listedCount(*db, accountId, categoryId);
}

// Counts rows, where getStreamCount adds up the listed counts. If one category was saved with 3
// movies and then another with 2, one of them shared, the listed sum is 5 but only 4 rows exist.
QCoro::Task<std::int64_t> VodCacheDao::getIndexedStreamCount(std::int64_t accountId) {
  auto db = co_await m_helper.database();
  co_return m_tables.indexedCount<VodRowCodec>(*db, accountId);
}

QCoro::Task<void> VodCacheDao::saveVodInfo(std::int64_t accountId, std::int64_t streamId,
                                           std::string infoJson) {
  auto db = co_await m_helper.database();
  m_tables.saveInfo(*db, accountId, streamId, infoJson, "movie detail answer", m_clock.nowMs());
}

QCoro::Task<std::optional<Document>> VodCacheDao::getVodInfo(std::int64_t accountId,
                                                             std::int64_t streamId,
                                                             bool allowStale) {
  auto db = co_await m_helper.database();
  co_return m_tables.info(*db, accountId, streamId, allowStale, m_clock.nowMs());
}

QCoro::Task<std::set<std::int64_t>> VodCacheDao::movieInfoCachedStreamIds(
    std::int64_t accountId, std::vector<std::int64_t> streamIds) {
  if (streamIds.empty()) co_return {};
  auto db = co_await m_helper.database();
  std::set<std::int64_t> cached;
  // Only the id is used and the text is ignored, so an id whose stored answer is NULL or
  // unreadable still counts as cached. The set drops repeated ids.
  m_tables.forEachInfo(
      *db, accountId, streamIds,
      [&cached](std::int64_t id, const std::optional<std::string>&) { cached.insert(id); });
  co_return cached;
}

QCoro::Task<std::map<std::int64_t, std::string>> VodCacheDao::getMovieGenresFromInfoCache(
    std::int64_t accountId, std::vector<std::int64_t> streamIds) {
  if (streamIds.empty()) co_return {};
  auto db = co_await m_helper.database();
  std::map<std::int64_t, std::string> genres;
  // Made once outside the callback, so a single object sees all the unreadable rows of this call.
  SkippedCacheRows skipped(kVodTables.info, accountId);
  // The callback holds references to locals of this coroutine, so it must only run while
  // forEachInfo does.
  m_tables.forEachInfo(*db, accountId, streamIds,
                       [&](std::int64_t id, const std::optional<std::string>& json) {
                         // A NULL or empty text is passed over before parsing, so it is not
                         // treated as an unreadable row.
                         if (!json || json->empty()) return;
                         const auto document = skipped.parse(*json);
                         if (!document) return;
                         std::string genre = genreOf(document->root());
                         if (!genre.empty()) genres[id] = std::move(genre);
                       });
  co_return genres;
}

QCoro::Task<std::optional<std::string>> VodCacheDao::getMovieBackdrop(std::int64_t accountId,
                                                                      std::int64_t streamId) {
  // Leaves allowStale at false, so an answer past its lifetime gives no backdrop, though
  // getMovieGenresFromInfoCache would still read a genre from it.
  const auto answer = co_await getVodInfo(accountId, streamId);
  if (!answer) co_return std::nullopt;
  const Value info = answer->root()["info"];
  if (!info.isObject()) co_return std::nullopt;
  const Value backdrops = info["backdrop_path"];
  // The size check must come before at(0), as an empty array has no first entry. With [" /a.jpg ",
  // "/b.jpg"] the result is "/a.jpg".
  if (!backdrops.isArray() || backdrops.size() == 0) co_return std::nullopt;
  const std::string first = support::json::textOf(backdrops.at(0));
  const auto trimmed = support::json::trimWhitespace(first);
  if (trimmed.empty()) co_return std::nullopt;
  co_return std::string(trimmed);
}

QCoro::Task<std::vector<VodStream>> VodCacheDao::searchStreams(
    std::int64_t accountId, std::string query, std::optional<std::string> categoryId,
    VodOrder order) {
  // The fold is only a test here: a query that folds to nothing has nothing to look for. The query
  // itself is passed on as it came.
  if (foldForSearch(query).empty()) co_return {};
  auto db = co_await m_helper.database();
  co_return m_tables.search<VodRowCodec>(*db, accountId, query, categoryId, orderClause(order));
}

}  // namespace tarvio::data
