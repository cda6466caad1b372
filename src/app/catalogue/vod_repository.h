/*
 * Declares the movie repository of one account, which combines the shared list rules, instantiated
 * for movies, with details, posters, recommendations and watch history. Callers normally read
 * categories first, then pages by category id, and ask for details of a single movie by its stream
 * id. Most methods return tasks that have to be awaited; the static helpers work on their
 * arguments alone. Records are passed by value, so a task keeps its own copy while it is
 * suspended.
 */
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "catalogue/catalogue_item_repository.h"
#include "catalogue/vod_list_traits.h"
#include "catalogue/vod_page_result.h"
#include "data/local/database_helper.h"
#include "data/records/continue_watching_entry.h"
#include "data/records/playback_urls.h"
#include "data/records/top_content_item.h"
#include "data/records/vod_category.h"
#include "data/records/vod_info_response.h"
#include "data/records/vod_stream.h"
#include "panel/http_client_factory.h"
#include "panel/xtream_api_client.h"
#include "panel/xtream_credentials.h"
#include "support/time/clock.h"

namespace tarvio::catalogue {

// Cache-first access to one account's movies: categories led by four virtual ones, pages of the
// movie index, counts, search, details, and the account's movie library. Whole-catalogue lists
// run as queries of the index, which one whole-catalogue fetch fills. The list rules are the
// ones series share (CatalogueItemRepository). UI thread only.
class VodRepository {
 public:
  // Taken from the traits so that callers can name a virtual category without including the shared
  // templates' names, and so that both sides keep using the same text.
  static constexpr const char* kAllId = VodListTraits::kAllId;
  static constexpr const char* kRecentlyAddedId = VodListTraits::kRecentlyAddedId;
  static constexpr const char* kFavoritesId = VodListTraits::kFavoritesId;
  static constexpr const char* kContinueId = VodListTraits::kContinueId;
  static constexpr int kPageSize = CatalogueItemRepository<VodListTraits>::kPageSize;
  static constexpr int kRecentlyAddedLimit =
      CatalogueItemRepository<VodListTraits>::kRecentlyAddedLimit;
  // Serves both as the limit of the category read and as the upper bound of the result, before and
  // after the movie itself is removed.
  static constexpr int kRecommendedLimit = 12;
  // How many detail requests the prefetch starts together. A larger value means more simultaneous
  // requests to the panel.
  static constexpr int kPrefetchBatch = 8;
  // Waited between two batches, not before the first, so a prefetch of up to 8 movies has no
  // pause.
  static constexpr std::chrono::milliseconds kPrefetchPause{60};

  VodRepository(std::int64_t accountId, panel::XtreamCredentials credentials,
                data::PlaybackUrls urls, bool sortByName, data::DatabaseHelper& database,
                panel::HttpClientProfiles profiles = {},
                const support::Clock& clock = support::Clock::system());
  ~VodRepository();

  // The reference points into the repository and is valid only as long as it lives.
  const data::PlaybackUrls& urls() const { return m_urls; }

  QCoro::Task<std::vector<data::VodCategory>> getCategories(bool forceRefresh = false);
  QCoro::Task<std::vector<data::VodCategory>> getCategoriesFromCache();
  QCoro::Task<std::vector<data::VodStream>> getMoviesForCategory(
      std::string categoryId, std::optional<std::string> categoryName = std::nullopt,
      bool forceRefresh = false, std::optional<int> limit = std::nullopt, int offset = 0);
  // The offset counts movies, not pages: the next page starts at this offset plus the number of
  // movies just received.
  QCoro::Task<VodPageResult> getMoviesPage(std::string categoryId,
                                           std::optional<std::string> categoryName, int offset = 0);
  QCoro::Task<std::vector<data::VodStream>> peekMoviesForCategory(
      std::string categoryId, std::optional<std::string> categoryName,
      std::optional<int> limit = std::nullopt);
  QCoro::Task<std::int64_t> countMoviesForCategory(std::string categoryId);
  // Meant for use right after a page was read, as getMoviesPage does; countMoviesForCategory is
  // the one to call on its own.
  QCoro::Task<std::int64_t> countMoviesForCategoryCached(std::string categoryId);
  QCoro::Task<std::vector<data::VodStream>> searchMovies(
      std::string text, std::optional<std::string> categoryId = std::nullopt);
  static std::vector<data::VodStream> filterMovies(const std::vector<data::VodStream>& movies,
                                                   std::string_view text);
  // Throws XtreamApiException when there is no fresh copy, the panel call fails and no stale copy
  // can be read either.
  QCoro::Task<data::VodInfoResponse> getVodInfo(std::int64_t streamId);
  QCoro::Task<std::vector<data::VodStream>> getRecentlyAddedMovies(int limit = kRecentlyAddedLimit);
  QCoro::Task<std::vector<data::VodStream>> getRecentlyAddedMoviesFromCache(int limit);
  QCoro::Task<std::vector<data::VodStream>> getRecommendedMovies(data::VodStream movie);
  // A filled movie may come back with another stream id, since a title match replaces the whole
  // record. Callers should not look up the result by the ids they passed in.
  QCoro::Task<std::vector<data::VodStream>> enrichMoviesWithPosters(
      std::vector<data::VodStream> movies);
  QCoro::Task<std::vector<data::VodStream>> getCachedStreamsByIds(std::vector<std::int64_t> ids);
  QCoro::Task<std::optional<data::VodStream>> resolveCachedMovie(std::int64_t streamId);
  QCoro::Task<std::vector<data::VodStream>> resolveTopMovieItems(
      std::vector<data::TopContentItem> items);
  QCoro::Task<bool> isAdultMovieForHome(std::int64_t streamId);
  QCoro::Task<std::vector<data::VodStream>> getFavoriteMovies();
  QCoro::Task<void> toggleFavorite(data::VodStream movie);
  QCoro::Task<std::vector<data::ContinueWatchingEntry>> getContinueWatching();
  QCoro::Task<std::optional<data::ContinueWatchingEntry>> getContinueProgress(
      std::int64_t streamId);
  // Both times are in seconds. A position of 0 updates the progress without listing the movie as
  // recent.
  QCoro::Task<void> saveWatchProgress(data::VodStream movie, std::int64_t positionSecs,
                                      std::int64_t durationSecs);
  QCoro::Task<void> recordRecentMovie(data::VodStream movie);
  QCoro::Task<std::optional<std::string>> getMovieBackdrop(std::int64_t streamId);
  QCoro::Task<bool> hasCachedMovieCatalog();
  QCoro::Task<void> refreshAllCategoryCounts();
  // The result counts only details newly stored by this call; 0 can mean that all were known
  // already, that none qualified or that every request failed.
  QCoro::Task<int> prefetchMovieGenresForHomeBrowse(int limit);

  // The stored form of a details answer, which VodInfoResponse::fromJson reads back.
  static std::string storedDetailsJson(const data::VodInfoResponse& details);
  // Title match of the poster fill: data::titleMatchKey.
  static std::string normalizedTitle(std::string_view title);

 private:
  // With allowStale false only a copy the cache still regards as fresh is given; getVodInfo asks
  // again with true once the panel has failed.
  QCoro::Task<std::optional<data::VodInfoResponse>> storedDetails(std::int64_t streamId,
                                                                  bool allowStale);
  // Reports failure as false, so that one movie cannot end a whole prefetch batch with an
  // exception.
  QCoro::Task<bool> fetchAndStoreDetails(std::int64_t streamId);

  // Kept for callers of urls(); the repository's own methods do not read it.
  data::PlaybackUrls m_urls;
  // Gives access to the account id, credentials, client, cache and the progress and recent tables,
  // so the movie methods keep no second copy of them.
  CatalogueItemRepository<VodListTraits> m_lists;
};

}  // namespace tarvio::catalogue
