#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/local/catalogue_cache_tables.h"
#include "data/local/category_item_lists.h"
#include "data/local/database_helper.h"
#include "data/records/series_category.h"
#include "data/records/series_list_item.h"
#include "support/json/document.h"
#include "support/time/clock.h"

namespace tarvio::data {

// The orders the series lists are read in, each a fixed ORDER BY of the cache.
enum class SeriesOrder {
  byName,          // name COLLATE NOCASE ASC
  byLastModified,  // last_modified DESC: newest first, series without a time by their number
};

// The series part of the catalogue cache, built like VodCacheDao: per account the category list
// (fresh for 6 h), one row per series under the category it was fetched with (SeriesRowCodec),
// one count-and-time row per fetched category (fresh for 6 h), and the panel's series
// information answers (fresh for 24 h), stored as given. Stale rows are only hidden; unreadable
// rows are skipped and logged; there is no delete.
class SeriesCacheDao {
 public:
  static constexpr std::size_t kSearchCap = CatalogueCacheTables::kSearchCap;

  explicit SeriesCacheDao(DatabaseHelper& helper,
                          const support::Clock& clock = support::Clock::system());

  QCoro::Task<void> saveCategories(std::int64_t accountId, std::vector<SeriesCategory> categories);
  // None when nothing (readable) is cached or the list is stale; a cached text that is not a
  // list reads as an empty list.
  QCoro::Task<std::optional<std::vector<SeriesCategory>>> getCategories(std::int64_t accountId,
                                                                        bool allowStale = false);
  // Category id → the number of series its last save listed.
  QCoro::Task<std::map<std::string, std::int64_t>> getAllSeriesCounts(std::int64_t accountId);

  // Replaces one category's series and its count row in one transaction.
  QCoro::Task<void> saveSeries(std::int64_t accountId, std::string categoryId,
                               std::vector<SeriesListItem> series);
  // Replaces the account's whole series index in one transaction.
  QCoro::Task<void> saveSeriesCounts(std::int64_t accountId,
                                     CategoryItemLists<SeriesListItem> lists);
  QCoro::Task<bool> isCategoryFresh(std::int64_t accountId, std::string categoryId);

  // A page of one category: none when the category is not fresh (unless allowStale) or when the
  // page has no rows.
  QCoro::Task<std::optional<std::vector<SeriesListItem>>> getSeries(std::int64_t accountId,
                                                                    std::string categoryId,
                                                                    std::optional<int> limit,
                                                                    int offset, SeriesOrder order,
                                                                    bool allowStale = false);
  // Every cached series of the account, paged, whatever its age.
  QCoro::Task<std::vector<SeriesListItem>> getAllSeries(std::int64_t accountId,
                                                        std::optional<int> limit, SeriesOrder order,
                                                        int offset = 0);
  QCoro::Task<std::vector<SeriesListItem>> getSeriesByIds(std::int64_t accountId,
                                                          std::vector<std::int64_t> seriesIds);
  QCoro::Task<std::vector<SeriesListItem>> getRecentlyAdded(std::int64_t accountId, int limit);
  QCoro::Task<std::int64_t> getSeriesCount(std::int64_t accountId,
                                           std::optional<std::string> categoryId = {});
  QCoro::Task<std::int64_t> getIndexedSeriesCount(std::int64_t accountId);

  // Stores a series information answer; `infoJson` must be a JSON object.
  QCoro::Task<void> saveSeriesInfo(std::int64_t accountId, std::int64_t seriesId,
                                   std::string infoJson);
  QCoro::Task<std::optional<support::json::Document>> getSeriesInfo(std::int64_t accountId,
                                                                    std::int64_t seriesId,
                                                                    bool allowStale = false);

  // The stored cover, untrimmed; none without a row or for a blank cover.
  QCoro::Task<std::optional<std::string>> getSeriesCover(std::int64_t accountId,
                                                         std::int64_t seriesId);
  // The first non-blank backdrop of the series row, trimmed; none when there is none.
  QCoro::Task<std::optional<std::string>> getSeriesBackdrop(std::int64_t accountId,
                                                            std::int64_t seriesId);

  // At most kSearchCap cached series (of one category when given), in `order`, whose name or
  // else category name holds the query, both folded for search. A blank query gives none.
  QCoro::Task<std::vector<SeriesListItem>> searchSeries(std::int64_t accountId, std::string query,
                                                        std::optional<std::string> categoryId,
                                                        SeriesOrder order);

 private:
  // One text column of the series row; none without a row or when it cannot be read.
  std::optional<std::string> itemText(support::sqlite::Database& db, std::int64_t accountId,
                                      std::int64_t seriesId, std::string_view sql) const;

  DatabaseHelper& m_helper;  // borrowed: it owns the database
  const support::Clock& m_clock;
  CatalogueCacheTables m_tables;
};

}  // namespace tarvio::data
