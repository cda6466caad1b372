/*
 * Stores, reads and deletes metadata rows of one table through the database that the helper hands
 * out. The public genre readers only pick a content type and a source filter; getGenresBatch does
 * the querying for them, slice by slice, into one map. In single and batch reads alike, a column
 * of the wrong type costs just that row, which is noted in a SkippedCacheRows, while other
 * exceptions are not caught here.
 */
#include "data/local/metadata_cache_dao.h"

#include <span>

#include "data/local/id_slices.h"
#include "data/local/skipped_cache_rows.h"
#include "support/sqlite/sqlite_error.h"

namespace tarvio::data {

namespace {

constexpr std::string_view kTable = "metadata_cache";

}  // namespace

MetadataCacheDao::MetadataCacheDao(DatabaseHelper& helper, const support::Clock& clock)
    : m_helper(helper), m_clock(clock) {}

QCoro::Task<void> MetadataCacheDao::save(std::int64_t accountId, std::int64_t contentId,
                                         MetadataContentType contentType, MetadataLanguage language,
                                         MetadataCacheEntry entry) {
  auto db = co_await m_helper.database();
  // REPLACE removes the conflicting row before it inserts, so a column left out of this list would
  // fall back to its default instead of keeping its old value.
  db->execute(
      "INSERT OR REPLACE INTO metadata_cache (account_id, content_type, content_id, language, "
      "plot, genre, source, used_fallback, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
      accountId, toStored(contentType), contentId, toStored(language), entry.plot, entry.genre,
      entry.source, entry.usedFallback ? 1 : 0, m_clock.nowMs());
}

QCoro::Task<std::optional<MetadataCacheEntry>> MetadataCacheDao::get(
    std::int64_t accountId, std::int64_t contentId, MetadataContentType contentType,
    MetadataLanguage language) {
  auto db = co_await m_helper.database();
  auto select = db->prepare(
      "SELECT plot, genre, source, used_fallback FROM metadata_cache WHERE account_id = ? AND "
      "content_type = ? AND content_id = ? AND language = ? LIMIT 1");
  // Binding goes by position and follows the SQL: the content type comes before the content id,
  // the reverse of the parameter list.
  select.bindAll(accountId, toStored(contentType), contentId, toStored(language));
  if (!select.step()) co_return std::nullopt;
  SkippedCacheRows skipped(kTable, accountId);
  try {
    // A NULL used_fallback gives an empty optional, which is unequal to 1 and so reads as false.
    co_return MetadataCacheEntry{
        .plot = select.columnOptionalText(0).value_or(""),
        .genre = select.columnOptionalText(1).value_or(""),
        .source = select.columnOptionalText(2).value_or("original"),
        .usedFallback = select.columnOptionalInt(3) == 1,
    };
  } catch (const support::sqlite::SqliteTypeError& e) {
    skipped.add(e.what());
    co_return std::nullopt;
  }
}

QCoro::Task<std::map<std::int64_t, std::string>> MetadataCacheDao::getGenresBatch(
    std::int64_t accountId, std::vector<std::int64_t> ids, MetadataContentType contentType,
    bool trustedOnly) {
  if (ids.empty()) co_return {};
  auto db = co_await m_helper.database();
  std::map<std::int64_t, std::string> genres;
  SkippedCacheRows skipped(kTable, accountId);
  // Every slice prepares its own statement because the number of placeholders depends on the slice
  // size; the results gather in the shared map.
  forEachIdSlice(ids, [&](std::span<const std::int64_t> slice) {
    std::string sql =
        "SELECT content_id, genre FROM metadata_cache WHERE account_id = ? AND content_type = ? "
        "AND content_id IN (" +
        sqlPlaceholders(slice.size()) + ")";
    // The sources are literals, not parameters, so the filter leaves the bind positions below
    // unchanged.
    if (trustedOnly) sql += " AND source IN ('tmdb', 'tvmaze')";
    auto select = db->prepare(sql);
    select.bindAll(accountId, toStored(contentType));
    // Positions 1 and 2 hold the account and the content type, so three ids go to 3, 4 and 5.
    for (std::size_t i = 0; i < slice.size(); ++i) select.bind(static_cast<int>(i) + 3, slice[i]);
    while (select.step()) {
      // The try sits inside the loop so that reading goes on with the next row after a bad one.
      try {
        const auto id = select.columnOptionalInt(0);
        auto genre = select.columnOptionalText(1).value_or("");
        // A title can have a row per language and the query sets no order, so the row stepped last
        // wins. Skipping empty genres keeps them from overwriting one already found.
        if (id && !genre.empty()) genres[*id] = std::move(genre);
      } catch (const support::sqlite::SqliteTypeError& e) {
        skipped.add(e.what());
      }
    }
  });
  co_return genres;
}

QCoro::Task<std::map<std::int64_t, std::string>> MetadataCacheDao::getVodGenresBatch(
    std::int64_t accountId, std::vector<std::int64_t> ids) {
  // Not a coroutine itself: it hands on the task of getGenresBatch, whose frame owns the moved
  // ids.
  return getGenresBatch(accountId, std::move(ids), MetadataContentType::vod, false);
}

QCoro::Task<std::map<std::int64_t, std::string>> MetadataCacheDao::getSeriesGenresBatch(
    std::int64_t accountId, std::vector<std::int64_t> ids) {
  return getGenresBatch(accountId, std::move(ids), MetadataContentType::series, false);
}

QCoro::Task<std::map<std::int64_t, std::string>> MetadataCacheDao::getTrustedVodGenresBatch(
    std::int64_t accountId, std::vector<std::int64_t> ids) {
  return getGenresBatch(accountId, std::move(ids), MetadataContentType::vod, true);
}

QCoro::Task<std::map<std::int64_t, std::string>> MetadataCacheDao::getTrustedSeriesGenresBatch(
    std::int64_t accountId, std::vector<std::int64_t> ids) {
  return getGenresBatch(accountId, std::move(ids), MetadataContentType::series, true);
}

QCoro::Task<void> MetadataCacheDao::clearAccount(std::int64_t accountId) {
  auto db = co_await m_helper.database();
  // Covers all content types and languages; an account without rows is no error.
  db->execute("DELETE FROM metadata_cache WHERE account_id = ?", accountId);
}

}  // namespace tarvio::data
