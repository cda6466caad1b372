/*
 * Binds the shared list code to series: CatalogueItemRepository takes this type as its template
 * argument, and with it the series cache, the panel calls and the episode progress rows. The
 * members are static and keep no state, so the caller passes the client, cache or progress store
 * and must keep it alive until the returned task ends. The panel and cache functions hand back the
 * task of the call they forward to; inProgress is a coroutine of its own that builds list items
 * from progress rows.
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
#include "data/local/favorite_series_dao.h"
#include "data/local/series_cache_dao.h"
#include "data/parental/home_activity_adult_filter.h"
#include "data/records/episode_continue_entry.h"
#include "data/records/series_category.h"
#include "data/records/series_list_item.h"
#include "data/records/top_content_item.h"
#include "panel/xtream_api_client.h"
#include "panel/xtream_credentials.h"

namespace tarvio::catalogue {

// What the shared list rules need to know of series: their records, cache, favourites, episode
// progress rows and panel calls.
struct SeriesListTraits {
  using Item = data::SeriesListItem;
  using Category = data::SeriesCategory;
  using Cache = data::SeriesCacheDao;
  using Favorites = data::FavoriteSeriesDao;
  using Order = data::SeriesOrder;

  static constexpr CatalogueKind kKind = CatalogueKind::series;
  // These ids travel in the same categoryId strings as the panel's own, so they must differ from
  // one another and from any id a panel sends.
  static constexpr const char* kAllId = "__series_all__";
  static constexpr const char* kRecentlyAddedId = "__series_recently_added__";
  static constexpr const char* kFavoritesId = "__series_favorites__";
  static constexpr const char* kContinueId = "__series_continue__";

  static Order order(bool byName) { return byName ? Order::byName : Order::byLastModified; }
  static std::int64_t id(const Item& item) { return item.seriesId; }
  static bool isAdultForHome(const Item& item) {
    return data::HomeActivityAdultFilter::isAdultSeries(item);
  }
  // Sets only the name and the id, taking the top entry's streamId as the series id; cover,
  // category and resume fields keep their defaults.
  static Item placeholder(const data::TopContentItem& top) {
    Item item;
    item.name = top.name;
    item.seriesId = top.streamId;
    return item;
  }
  // The continue item of one episode in progress.
  static Item continueItem(const data::EpisodeContinueEntry& entry) {
    Item item;
    item.name = entry.seriesDisplayName();
    item.seriesId = entry.seriesId;
    item.cover = entry.posterUrl;
    // A fixed text, not the category the panel files the series under.
    item.categoryName = "Continue";
    // Two ids meet here: seriesId names the series and is what id() returns, while contentId names
    // the episode to resume. Episodes 11 and 12 of series 5 give two items that share id 5 and
    // differ in resumeEpisodeId.
    item.resumeEpisodeId = entry.contentId;
    item.resumePositionSecs = entry.positionSecs;
    item.resumeProgressPct = entry.progressPct;
    item.resumeEpisodeLabel = entry.episodeLabel();
    return item;
  }

  static QCoro::Task<std::vector<Category>> fetchCategories(panel::XtreamApiClient& client,
                                                            const panel::XtreamCredentials& c) {
    return client.getSeriesCategories(c);
  }
  static QCoro::Task<std::vector<Item>> fetchItems(panel::XtreamApiClient& client,
                                                   const panel::XtreamCredentials& c,
                                                   std::optional<std::string> categoryId) {
    return client.getSeries(c, std::move(categoryId));
  }

  static QCoro::Task<void> saveCategory(Cache& cache, std::int64_t account, std::string categoryId,
                                        std::vector<Item> items) {
    return cache.saveSeries(account, std::move(categoryId), std::move(items));
  }
  // The lists go to the cache in one call, where saveCategory hands over a single category.
  static QCoro::Task<void> saveWhole(Cache& cache, std::int64_t account,
                                     data::CategoryItemLists<Item> lists) {
    return cache.saveSeriesCounts(account, std::move(lists));
  }
  // The outer optional lets a caller tell no stored answer from a stored empty list; readAll makes
  // no such difference.
  static QCoro::Task<std::optional<std::vector<Item>>> readCategory(Cache& cache,
                                                                    std::int64_t account,
                                                                    std::string categoryId,
                                                                    std::optional<int> limit,
                                                                    int offset, Order order) {
    return cache.getSeries(account, std::move(categoryId), limit, offset, order, true);
  }
  static QCoro::Task<std::vector<Item>> readAll(Cache& cache, std::int64_t account,
                                                std::optional<int> limit, int offset, Order order) {
    // getAllSeries takes the order before the offset, the reverse of getSeries above, so the
    // arguments of one call do not fit the other.
    return cache.getAllSeries(account, limit, order, offset);
  }
  static QCoro::Task<std::vector<Item>> readByIds(Cache& cache, std::int64_t account,
                                                  std::vector<std::int64_t> ids) {
    return cache.getSeriesByIds(account, std::move(ids));
  }
  static QCoro::Task<std::vector<Item>> searchCache(Cache& cache, std::int64_t account,
                                                    std::string query,
                                                    std::optional<std::string> categoryId,
                                                    Order order) {
    return cache.searchSeries(account, std::move(query), std::move(categoryId), order);
  }
  static QCoro::Task<std::map<std::string, std::int64_t>> counts(Cache& cache,
                                                                 std::int64_t account) {
    return cache.getAllSeriesCounts(account);
  }
  static QCoro::Task<std::int64_t> listedCount(Cache& cache, std::int64_t account) {
    return cache.getSeriesCount(account);
  }
  static QCoro::Task<std::int64_t> indexedCount(Cache& cache, std::int64_t account) {
    return cache.getIndexedSeriesCount(account);
  }

  // Counts episodes, not series, just as inProgress makes one item per row.
  static QCoro::Task<std::int64_t> countInProgress(data::ContinueWatchingDao& progress,
                                                   std::int64_t account) {
    return progress.countEpisodes(account);
  }
  // The continue list: one item per episode in progress.
  static QCoro::Task<std::vector<Item>> inProgress(data::ContinueWatchingDao& progress,
                                                   std::int64_t account) {
    std::vector<Item> items;
    // Items keep the order in which getEpisodes gives the rows; nothing is sorted, merged or
    // dropped here.
    for (const auto& entry : co_await progress.getEpisodes(account))
      items.push_back(continueItem(entry));
    co_return items;
  }
};

}  // namespace tarvio::catalogue
