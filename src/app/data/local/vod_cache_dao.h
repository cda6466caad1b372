#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/local/catalogue_cache_tables.h"
#include "data/local/category_item_lists.h"
#include "data/local/database_helper.h"
#include "data/records/vod_category.h"
#include "data/records/vod_stream.h"
#include "support/json/document.h"
#include "support/time/clock.h"

namespace tarvio::data {

// The orders the movie lists are read in, each a fixed ORDER BY of the cache.
enum class VodOrder {
  byName,   // name COLLATE NOCASE ASC
  byAdded,  // added DESC: newest first
};

// The movie part of the catalogue cache, per account: the category list (fresh for 6 h), one row
// per movie under the category it was fetched with, one count-and-time row per fetched category
// (fresh for 6 h), and the panel's detail answers (fresh for 24 h). Stale rows are never deleted,
// only hidden from reads without allowStale. Unreadable rows are skipped and logged. There is no
// delete: the cache-drop action deletes the account's rows itself.
class VodCacheDao {
 public:
  static constexpr std::size_t kSearchCap = CatalogueCacheTables::kSearchCap;

  explicit VodCacheDao(DatabaseHelper& helper,
                       const support::Clock& clock = support::Clock::system());

  QCoro::Task<void> saveCategories(std::int64_t accountId, std::vector<VodCategory> categories);
  // None when nothing (readable) is cached or the list is stale; a cached text that is not a
  // list reads as an empty list.
  QCoro::Task<std::optional<std::vector<VodCategory>>> getCategories(std::int64_t accountId,
                                                                     bool allowStale = false);
  // Category id → the number of movies its last save listed.
  QCoro::Task<std::map<std::string, std::int64_t>> getAllStreamCounts(std::int64_t accountId);

  // Replaces one category's movies and its count row in one transaction. A movie stored under
  // another category moves here; that category's count is kept.
  QCoro::Task<void> saveStreams(std::int64_t accountId, std::string categoryId,
                                std::vector<VodStream> movies);
  // Replaces the account's whole movie index, category by category in the given order, in one
  // transaction.
  QCoro::Task<void> saveStreamCounts(std::int64_t accountId, CategoryItemLists<VodStream> lists);
  QCoro::Task<bool> isCategoryFresh(std::int64_t accountId, std::string categoryId);

  // A page of one category: none when the category is not fresh (unless allowStale) or when the
  // page has no rows. No limit when `limit` is absent.
  QCoro::Task<std::optional<std::vector<VodStream>>> getStreams(std::int64_t accountId,
                                                                std::string categoryId,
                                                                std::optional<int> limit,
                                                                int offset, VodOrder order,
                                                                bool allowStale = false);
  // Every cached movie of the account, paged, whatever its age.
  QCoro::Task<std::vector<VodStream>> getAllStreams(std::int64_t accountId,
                                                    std::optional<int> limit = {}, int offset = 0,
                                                    VodOrder order = VodOrder::byName);
  // The cached movies among `streamIds`, in no defined order; unknown ids are left out.
  QCoro::Task<std::vector<VodStream>> getStreamsByIds(std::int64_t accountId,
                                                      std::vector<std::int64_t> streamIds);
  QCoro::Task<std::vector<VodStream>> getRecentlyAdded(std::int64_t accountId, int limit);
  // The cached movies whose titleMatchKey is not empty and related to one of `titleKeys`
  // (titleKeysRelated), in name order; the matching runs inside SQLite.
  QCoro::Task<std::vector<VodStream>> getStreamsWithRelatedTitles(
      std::int64_t accountId, std::vector<std::string> titleKeys);
  // The sum of the listed counts (a movie in two categories counts twice), or one category's.
  QCoro::Task<std::int64_t> getStreamCount(std::int64_t accountId,
                                           std::optional<std::string> categoryId = {});
  // How many movie rows are cached.
  QCoro::Task<std::int64_t> getIndexedStreamCount(std::int64_t accountId);

  // Stores a detail answer; `infoJson` must be a JSON object (JsonParseError / JsonTypeError
  // otherwise, and nothing is stored).
  QCoro::Task<void> saveVodInfo(std::int64_t accountId, std::int64_t streamId,
                                std::string infoJson);
  // The stored detail object; none when missing, stale (unless allowStale) or not an object.
  QCoro::Task<std::optional<support::json::Document>> getVodInfo(std::int64_t accountId,
                                                                 std::int64_t streamId,
                                                                 bool allowStale = false);
  // The ids among `streamIds` that have a detail answer, whatever its age.
  QCoro::Task<std::set<std::int64_t>> movieInfoCachedStreamIds(std::int64_t accountId,
                                                               std::vector<std::int64_t> streamIds);
  // Stream id → the trimmed, non-empty "info" → "genre" of its cached detail answer, whatever
  // its age; unreadable answers are left out.
  QCoro::Task<std::map<std::int64_t, std::string>> getMovieGenresFromInfoCache(
      std::int64_t accountId, std::vector<std::int64_t> streamIds);
  // The first "info" → "backdrop_path" entry of the fresh detail answer, trimmed; none when it
  // is blank (later entries are not looked at) or anything is missing.
  QCoro::Task<std::optional<std::string>> getMovieBackdrop(std::int64_t accountId,
                                                           std::int64_t streamId);

  // At most kSearchCap cached movies (of one category when given), in `order`, whose name or
  // else category name holds the query, both folded for search. A blank query gives none.
  QCoro::Task<std::vector<VodStream>> searchStreams(std::int64_t accountId, std::string query,
                                                    std::optional<std::string> categoryId,
                                                    VodOrder order);

 private:
  DatabaseHelper& m_helper;  // borrowed: it owns the database
  const support::Clock& m_clock;
  CatalogueCacheTables m_tables;
};

}  // namespace tarvio::data
