/*
 * Maps the names CatalogueItemRepository works with to the movie side, so one set of list rules
 * can run over movies without knowing their types. VodRepository instantiates that template with
 * VodListTraits. Everything here is static and stateless: the account, cache, client and progress
 * table arrive as arguments on each call. Panel calls bring categories and items in, cache calls
 * store and read them back, and the progress calls supply the continue list. Except for
 * inProgress, the task functions hand back the callee's own task and add no coroutine frame.
 */
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "catalogue/catalogue_fetch_generations.h"
#include "data/local/continue_watching_dao.h"
#include "data/local/favorite_vod_dao.h"
#include "data/local/vod_cache_dao.h"
#include "data/parental/home_activity_adult_filter.h"
#include "data/records/top_content_item.h"
#include "data/records/vod_category.h"
#include "data/records/vod_stream.h"
#include "panel/xtream_api_client.h"
#include "panel/xtream_credentials.h"

namespace tarvio::catalogue {

// What the shared list rules need to know of movies: their records, cache, favourites, progress
// rows and panel calls.
struct VodListTraits {
  using Item = data::VodStream;
  using Category = data::VodCategory;
  using Cache = data::VodCacheDao;
  using Favorites = data::FavoriteVodDao;
  using Order = data::VodOrder;

  static constexpr CatalogueKind kKind = CatalogueKind::vod;
  // Ids of the four virtual categories, held as strings like the panel's category ids so that both
  // kinds travel through the same categoryId parameters. VodRepository exposes them again under
  // the same names.
  static constexpr const char* kAllId = "__vod_all__";
  static constexpr const char* kRecentlyAddedId = "__vod_recently_added__";
  static constexpr const char* kFavoritesId = "__vod_favorites__";
  static constexpr const char* kContinueId = "__vod_continue__";

  static Order order(bool byName) { return byName ? Order::byName : Order::byAdded; }
  static std::int64_t id(const Item& item) { return item.streamId; }
  // The same adult test that VodRepository::prefetchMovieGenresForHomeBrowse applies, so the
  // shared rules and the prefetch agree on which movies count as adult.
  static bool isAdultForHome(const Item& item) {
    return data::HomeActivityAdultFilter::isAdultVod(item);
  }
  // A top item the cache does not hold.
  static Item placeholder(const data::TopContentItem& top) {
    // Only these four fields are set; the rest keep the defaults of the record. The container is a
    // fixed "mp4", since nothing is read from the top item for it.
    Item item;
    item.name = top.name;
    item.streamId = top.streamId;
    item.containerExtension = "mp4";
    item.categoryName = "";
    return item;
  }

  static QCoro::Task<std::vector<Category>> fetchCategories(panel::XtreamApiClient& client,
                                                            const panel::XtreamCredentials& c) {
    return client.getVodCategories(c);
  }
  static QCoro::Task<std::vector<Item>> fetchItems(panel::XtreamApiClient& client,
                                                   const panel::XtreamCredentials& c,
                                                   std::optional<std::string> categoryId) {
    return client.getVodStreams(c, std::move(categoryId));
  }

  static QCoro::Task<void> saveCategory(Cache& cache, std::int64_t account, std::string categoryId,
                                        std::vector<Item> items) {
    return cache.saveStreams(account, std::move(categoryId), std::move(items));
  }
  // Takes the item lists of many categories in one call, where saveCategory stores a single one.
  // The cache method receives the items themselves, although it is named after counts.
  static QCoro::Task<void> saveWhole(Cache& cache, std::int64_t account,
                                     data::CategoryItemLists<Item> lists) {
    return cache.saveStreamCounts(account, std::move(lists));
  }
  // The result is optional, unlike that of readAll, so a caller has to handle "no value"
  // separately from an empty list.
  static QCoro::Task<std::optional<std::vector<Item>>> readCategory(Cache& cache,
                                                                    std::int64_t account,
                                                                    std::string categoryId,
                                                                    std::optional<int> limit,
                                                                    int offset, Order order) {
    return cache.getStreams(account, std::move(categoryId), limit, offset, order, true);
  }
  static QCoro::Task<std::vector<Item>> readAll(Cache& cache, std::int64_t account,
                                                std::optional<int> limit, int offset, Order order) {
    return cache.getAllStreams(account, limit, offset, order);
  }
  static QCoro::Task<std::vector<Item>> readByIds(Cache& cache, std::int64_t account,
                                                  std::vector<std::int64_t> ids) {
    return cache.getStreamsByIds(account, std::move(ids));
  }
  static QCoro::Task<std::vector<Item>> searchCache(Cache& cache, std::int64_t account,
                                                    std::string query,
                                                    std::optional<std::string> categoryId,
                                                    Order order) {
    return cache.searchStreams(account, std::move(query), std::move(categoryId), order);
  }
  static QCoro::Task<std::map<std::string, std::int64_t>> counts(Cache& cache,
                                                                 std::int64_t account) {
    return cache.getAllStreamCounts(account);
  }
  static QCoro::Task<std::int64_t> listedCount(Cache& cache, std::int64_t account) {
    return cache.getStreamCount(account);
  }
  // Asks the cache a different question from listedCount, so the two numbers must not be used in
  // place of each other.
  static QCoro::Task<std::int64_t> indexedCount(Cache& cache, std::int64_t account) {
    return cache.getIndexedStreamCount(account);
  }

  static QCoro::Task<std::int64_t> countInProgress(data::ContinueWatchingDao& progress,
                                                   std::int64_t account) {
    return progress.countMovies(account);
  }
  // The continue list: one item per movie in progress.
  static QCoro::Task<std::vector<Item>> inProgress(data::ContinueWatchingDao& progress,
                                                   std::int64_t account) {
    // The progress table gives entries rather than streams, so each is converted. The order of the
    // rows is kept: the first entry becomes the first item.
    std::vector<Item> items;
    for (const auto& entry : co_await progress.getMovies(account))
      items.push_back(entry.toVodStream());
    co_return items;
  }
};

}  // namespace tarvio::catalogue
