/*
 * Declares the access point to one account's series, built on the generic list repository. List
 * calls take a category id, either one of the special ids below or one of the panel's, and give
 * plain records. Details, progress and recent entries sit alongside and share the account and
 * stores of m_lists. Results come as QCoro tasks that work on this object, while filterSeries and
 * continueItem are static and need just their arguments.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "catalogue/catalogue_item_repository.h"
#include "catalogue/series_list_traits.h"
#include "data/local/database_helper.h"
#include "data/records/episode_continue_entry.h"
#include "data/records/recent_series_entry.h"
#include "data/records/series_category.h"
#include "data/records/series_episode.h"
#include "data/records/series_info_response.h"
#include "data/records/series_list_item.h"
#include "data/records/top_content_item.h"
#include "panel/http_client_factory.h"
#include "panel/xtream_api_client.h"
#include "panel/xtream_credentials.h"
#include "support/time/clock.h"

namespace tarvio::catalogue {

// Cache-first access to one account's series, by the list rules of the movie repository, with
// series details (seasons and episodes), episode progress and recently watched series.
// UI thread only.
class SeriesRepository {
 public:
  // Republished from the traits, so callers use the same ids as the list rules without naming the
  // template.
  static constexpr const char* kAllId = SeriesListTraits::kAllId;
  static constexpr const char* kRecentlyAddedId = SeriesListTraits::kRecentlyAddedId;
  static constexpr const char* kFavoritesId = SeriesListTraits::kFavoritesId;
  static constexpr const char* kContinueId = SeriesListTraits::kContinueId;
  static constexpr int kPageSize = CatalogueItemRepository<SeriesListTraits>::kPageSize;
  static constexpr int kRecentlyAddedLimit =
      CatalogueItemRepository<SeriesListTraits>::kRecentlyAddedLimit;

  // The credentials are moved into m_lists, which also receives the database and clock by
  // reference; keep both alive as long as the repository.
  SeriesRepository(std::int64_t accountId, panel::XtreamCredentials credentials, bool sortByName,
                   data::DatabaseHelper& database, panel::HttpClientProfiles profiles = {},
                   const support::Clock& clock = support::Clock::system());
  ~SeriesRepository();

  QCoro::Task<std::vector<data::SeriesCategory>> getCategories(bool forceRefresh = false);
  QCoro::Task<std::vector<data::SeriesCategory>> getCategoriesFromCache();
  QCoro::Task<std::vector<data::SeriesListItem>> getSeriesForCategory(
      std::string categoryId, std::optional<std::string> categoryName = std::nullopt,
      bool forceRefresh = false, std::optional<int> limit = std::nullopt, int offset = 0);
  QCoro::Task<std::vector<data::SeriesListItem>> peekSeriesForCategory(
      std::string categoryId, std::optional<std::string> categoryName,
      std::optional<int> limit = std::nullopt);
  QCoro::Task<std::int64_t> countSeriesForCategory(std::string categoryId);
  QCoro::Task<std::int64_t> countSeriesForCategoryCached(std::string categoryId);
  QCoro::Task<std::vector<data::SeriesListItem>> searchSeriesItems(
      std::string text, std::optional<std::string> categoryId = std::nullopt);
  // Needs no repository object: it takes a list already loaded, leaves it unchanged and returns
  // the result as a new one.
  static std::vector<data::SeriesListItem> filterSeries(
      const std::vector<data::SeriesListItem>& series, std::string_view text);
  QCoro::Task<std::vector<data::SeriesListItem>> getRecentlyAddedSeries(
      int limit = kRecentlyAddedLimit);
  // No default limit here, unlike getRecentlyAddedSeries; the caller must choose one.
  QCoro::Task<std::vector<data::SeriesListItem>> getRecentlyAddedSeriesFromCache(int limit);
  QCoro::Task<std::vector<data::SeriesListItem>> getCachedSeriesByIds(
      std::vector<std::int64_t> ids);
  QCoro::Task<bool> isAdultSeriesForHome(std::int64_t seriesId);
  QCoro::Task<std::vector<data::SeriesListItem>> resolveTopSeriesItems(
      std::vector<data::TopContentItem> items);
  QCoro::Task<std::vector<data::SeriesListItem>> getFavoriteSeries();
  QCoro::Task<void> toggleFavorite(data::SeriesListItem series);
  QCoro::Task<bool> hasCachedSeriesCatalog();
  QCoro::Task<void> refreshAllCategoryCounts();
  // Throws the panel's XtreamApiException when the request fails and no readable stored answer is
  // left. forceRefresh skips the fresh stored answer, not the stale one used after a failure.
  QCoro::Task<data::SeriesInfoResponse> getSeriesInfo(std::int64_t seriesId,
                                                      bool forceRefresh = false);
  QCoro::Task<std::optional<std::string>> getSeriesBackdrop(std::int64_t seriesId);
  QCoro::Task<std::vector<data::EpisodeContinueEntry>> getContinueWatchingEpisodes();
  // Gives the row as the store returns it, with no check of the position, while
  // latestContinueForSeries skips rows at 0.
  QCoro::Task<std::optional<data::EpisodeContinueEntry>> getEpisodeProgress(std::int64_t episodeId);
  // The most recently updated episode of the series with a position above 0; none when no row
  // qualifies.
  QCoro::Task<std::optional<data::EpisodeContinueEntry>> latestContinueForSeries(
      std::int64_t seriesId);
  // Also records the episode as recently watched when the position is above 0; recordRecentEpisode
  // does that part without touching progress.
  QCoro::Task<void> saveEpisodeProgress(data::SeriesEpisode episode, std::int64_t positionSecs,
                                        std::int64_t durationSecs);
  QCoro::Task<void> recordRecentEpisode(data::SeriesEpisode episode);
  QCoro::Task<std::vector<data::RecentSeriesEntry>> getRecentSeries();

  // The continue item of one episode in progress.
  static data::SeriesListItem continueItem(const data::EpisodeContinueEntry& entry);

 private:
  // None when nothing is stored or the parser rejects it. episodesUnplaced may be null; otherwise
  // the caller sets it to false first, as it is written only for an answer without a season that
  // has episodes.
  QCoro::Task<std::optional<data::SeriesInfoResponse>> storedInfo(std::int64_t seriesId,
                                                                  bool allowStale,
                                                                  bool* episodesUnplaced);

  // Also gives the methods outside the list rules their account id, credentials, cache, client,
  // and progress and recent stores.
  CatalogueItemRepository<SeriesListTraits> m_lists;
};

}  // namespace tarvio::catalogue
