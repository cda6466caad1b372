#include "catalogue/vod_repository.h"

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <unordered_map>
#include <utility>

#include <QCoro/QCoroTimer>

#include "catalogue/catalogue_fetch_generations.h"
#include "catalogue/catalogue_search_index.h"
#include "catalogue/category_grouping.h"
#include "catalogue/live_repository.h"
#include "data/parental/adult_content_detector.h"
#include "data/parental/home_activity_adult_filter.h"
#include "data/search/name_sort.h"
#include "data/search/search_folding.h"
#include "support/json/document.h"
#include "support/json/writer.h"
#include "support/text/text_functions.h"

namespace tarvio::catalogue {

using data::VodCategory;
using data::VodStream;
using Generations = CatalogueFetchGenerations;

VodRepository::VodRepository(std::int64_t accountId, panel::XtreamCredentials credentials,
                             data::PlaybackUrls urls, bool sortByName,
                             data::DatabaseHelper& database, panel::HttpClientProfiles profiles,
                             const support::Clock& clock)
    : m_accountId(accountId),
      m_credentials(std::move(credentials)),
      m_urls(std::move(urls)),
      m_sortByName(sortByName),
      m_client(nullptr, profiles),
      m_cache(database, clock),
      m_favorites(database, clock),
      m_progress(database, clock),
      m_parental(database, clock),
      m_recent(database, clock) {}

VodRepository::~VodRepository() = default;

data::VodOrder VodRepository::order() const {
  return m_sortByName ? data::VodOrder::byName : data::VodOrder::byAdded;
}

std::vector<VodStream> VodRepository::sorted(std::vector<VodStream> movies) const {
  if (!m_sortByName) return movies;
  return data::sortByNameIfEnabled(movies, &VodStream::name, true);
}

QCoro::Task<bool> VodRepository::hideAdult() {
  co_return co_await m_parental.shouldHideAdultVod(m_accountId);
}

QCoro::Task<std::vector<VodStream>> VodRepository::filterAdult(std::vector<VodStream> movies) {
  if (!co_await hideAdult()) co_return movies;
  std::erase_if(movies, [](const VodStream& m) { return m.isAdult; });
  co_return movies;
}

QCoro::Task<void> VodRepository::refreshAllCategoryCounts() {
  const auto ticket = Generations::instance().begin(m_accountId, CatalogueKind::vod,
                                                    Generations::ListKind::wholeCatalogue);
  const auto movies = co_await m_client.getVodStreams(m_credentials);
  if (Generations::instance().mayWrite(ticket)) {
    co_await m_cache.saveStreamCounts(m_accountId, groupByCategory(movies));
    CatalogueSearchIndex::instance().drop(m_accountId, CatalogueKind::vod);
  }
}

QCoro::Task<void> VodRepository::ensureAllMoviesCached(bool forceRefresh) {
  const auto indexed = forceRefresh ? 0 : co_await m_cache.getIndexedStreamCount(m_accountId);
  if (indexed == 0) {
    co_await refreshAllCategoryCounts();
    co_return;
  }
  // Fewer movies indexed than the stored counts promise: the index is incomplete.
  const auto promised = co_await m_cache.getStreamCount(m_accountId);
  if (promised >= 1 && indexed < promised) co_await refreshAllCategoryCounts();
}

QCoro::Task<std::int64_t> VodRepository::countRecentlyAddedCached() {
  auto newest = co_await m_cache.getRecentlyAdded(m_accountId, kRecentlyAddedLimit);
  if (newest.empty()) co_return 0;
  co_return static_cast<std::int64_t>((co_await filterAdult(std::move(newest))).size());
}

QCoro::Task<std::vector<VodCategory>> VodRepository::presentCategories(
    std::vector<VodCategory> panelCategories) {
  if (co_await hideAdult()) {
    std::erase_if(panelCategories, [](const VodCategory& c) {
      return data::AdultContentDetector::isAdultText(c.categoryName);
    });
  }
  const auto counts = co_await m_cache.getAllStreamCounts(m_accountId);
  const auto favorites = co_await m_favorites.count(m_accountId);
  const auto progress = co_await m_progress.countMovies(m_accountId);
  const auto recentlyAdded = co_await countRecentlyAddedCached();
  for (auto& category : panelCategories) {
    category = category.copyWith(categoryCountOrZero(counts, category.categoryId));
  }
  panelCategories =
      data::sortByNameIfEnabled(panelCategories, &VodCategory::categoryName, m_sortByName);
  std::int64_t all = 0;
  for (const auto& [id, count] : counts) all += count;
  std::vector<VodCategory> out{
      virtualPanelCategory<VodCategory>(kAllId, "ALL", all),
      virtualPanelCategory<VodCategory>(kRecentlyAddedId, "🆕 Recent adăugate", recentlyAdded),
      virtualPanelCategory<VodCategory>(kFavoritesId, "★ Favorite", favorites),
      virtualPanelCategory<VodCategory>(kContinueId, "🕐 Continue Watching", progress)};
  std::move(panelCategories.begin(), panelCategories.end(), std::back_inserter(out));
  co_return out;
}

QCoro::Task<std::vector<VodCategory>> VodRepository::getCategories(bool forceRefresh) {
  std::optional<std::vector<VodCategory>> categories;
  if (!forceRefresh) {
    categories = co_await m_cache.getCategories(m_accountId);
    if (categories && categories->empty()) categories.reset();
  }
  if (!categories) {
    const auto ticket = Generations::instance().begin(m_accountId, CatalogueKind::vod,
                                                      Generations::ListKind::categories);
    categories = co_await m_client.getVodCategories(m_credentials);
    if (Generations::instance().mayWrite(ticket)) {
      co_await m_cache.saveCategories(m_accountId, *categories);
    }
    if (forceRefresh) co_await refreshAllCategoryCounts();
  }
  co_return co_await presentCategories(std::move(*categories));
}

QCoro::Task<std::vector<VodCategory>> VodRepository::getCategoriesFromCache() {
  auto categories = co_await m_cache.getCategories(m_accountId, true);
  if (!categories || categories->empty()) co_return std::vector<VodCategory>{};
  co_return co_await presentCategories(std::move(*categories));
}

QCoro::Task<std::vector<VodStream>> VodRepository::fetchAndCacheStreams(std::string categoryId) {
  const auto ticket = Generations::instance().begin(m_accountId, CatalogueKind::vod,
                                                    Generations::ListKind::category, categoryId);
  auto movies = co_await m_client.getVodStreams(m_credentials, categoryId);
  if (Generations::instance().mayWrite(ticket)) {
    co_await m_cache.saveStreams(m_accountId, categoryId, movies);
    CatalogueSearchIndex::instance().drop(m_accountId, CatalogueKind::vod);
  }
  co_return movies;
}

QCoro::Task<std::vector<VodStream>> VodRepository::recentlyAddedSlice(std::optional<int> limit,
                                                                      int offset) {
  const auto newest = co_await getRecentlyAddedMovies(kRecentlyAddedLimit);
  co_return sliceOf(newest, limit, offset);
}

QCoro::Task<std::vector<VodStream>> VodRepository::getMoviesForCategory(
    std::string categoryId, std::optional<std::string> categoryName, bool forceRefresh,
    std::optional<int> limit, int offset) {
  if (categoryId == kFavoritesId)
    co_return co_await filterAdult(co_await m_favorites.getFavorites(m_accountId));
  if (categoryId == kContinueId) {
    std::vector<VodStream> movies;
    for (const auto& entry : co_await m_progress.getMovies(m_accountId))
      movies.push_back(entry.toVodStream());
    co_return co_await filterAdult(std::move(movies));
  }
  if (categoryId == kRecentlyAddedId) co_return co_await recentlyAddedSlice(limit, offset);
  if (categoryId == kAllId) {
    co_await ensureAllMoviesCached(forceRefresh);
    const int pageLimit = limit.value_or(kPageSize);
    auto page = co_await m_cache.getAllStreams(m_accountId, pageLimit, offset, order());
    if (page.empty() && offset == 0) {
      co_await refreshAllCategoryCounts();
      page = co_await m_cache.getAllStreams(m_accountId, pageLimit, offset, order());
    }
    co_return sorted(co_await filterAdult(std::move(page)));
  }
  std::optional<std::vector<VodStream>> movies;
  if (!forceRefresh) {
    movies = co_await m_cache.getStreams(m_accountId, categoryId, limit, offset, order(), true);
  }
  if (!movies) {
    movies = co_await fetchAndCacheStreams(categoryId);
    if (limit || offset > 0) {
      auto page =
          co_await m_cache.getStreams(m_accountId, categoryId, limit, offset, order(), true);
      if (page) movies = std::move(page);
    }
  }
  auto kept = co_await filterAdult(std::move(*movies));
  const std::string label = categoryName.value_or(categoryId);
  for (auto& movie : kept) movie = movie.copyWith(label);
  co_return sorted(std::move(kept));
}

QCoro::Task<VodPageResult> VodRepository::getMoviesPage(std::string categoryId,
                                                        std::optional<std::string> categoryName,
                                                        int offset) {
  VodPageResult result;
  result.movies = co_await getMoviesForCategory(categoryId, categoryName, false, kPageSize, offset);
  result.totalCount = co_await countMoviesForCategory(categoryId);
  result.hasMore = offset + static_cast<std::int64_t>(result.movies.size()) < result.totalCount;
  co_return result;
}

QCoro::Task<std::vector<VodStream>> VodRepository::peekMoviesForCategory(
    std::string categoryId, std::optional<std::string> categoryName, std::optional<int> limit) {
  if (categoryId == kFavoritesId || categoryId == kContinueId) {
    co_return co_await getMoviesForCategory(categoryId, categoryName);
  }
  if (categoryId == kRecentlyAddedId) co_return co_await recentlyAddedSlice(limit, 0);
  if (categoryId == kAllId) {
    auto page = co_await m_cache.getAllStreams(m_accountId, limit.value_or(kPageSize), 0, order());
    co_return sorted(co_await filterAdult(std::move(page)));
  }
  auto movies = co_await m_cache.getStreams(m_accountId, categoryId, limit, 0, order(), true);
  if (!movies) co_return std::vector<VodStream>{};
  const std::string label = categoryName.value_or(categoryId);
  for (auto& movie : *movies) movie = movie.copyWith(label);
  co_return co_await filterAdult(sorted(std::move(*movies)));
}

QCoro::Task<std::int64_t> VodRepository::countMoviesForCategory(std::string categoryId) {
  if (categoryId == kAllId) co_await ensureAllMoviesCached(false);
  co_return co_await countMoviesForCategoryCached(categoryId);
}

QCoro::Task<std::int64_t> VodRepository::countMoviesForCategoryCached(std::string categoryId) {
  if (categoryId == kFavoritesId) co_return co_await m_favorites.count(m_accountId);
  if (categoryId == kContinueId) co_return co_await m_progress.countMovies(m_accountId);
  if (categoryId == kRecentlyAddedId) co_return co_await countRecentlyAddedCached();
  if (categoryId == kAllId) co_return co_await m_cache.getStreamCount(m_accountId);
  const auto counts = co_await m_cache.getAllStreamCounts(m_accountId);
  co_return categoryCountOrZero(counts, categoryId);
}

QCoro::Task<std::vector<VodStream>> VodRepository::searchMovies(
    std::string text, std::optional<std::string> categoryId) {
  co_await ensureAllMoviesCached(false);
  if (categoryId == kAllId) categoryId.reset();
  auto& index = CatalogueSearchIndex::instance();
  const bool byName = m_sortByName;
  if (!index.has(m_accountId, CatalogueKind::vod, byName)) {
    std::vector<CatalogueSearchIndex::Row> rows;
    for (auto& item : co_await m_cache.getAllStreams(m_accountId, std::nullopt, 0, order())) {
      rows.push_back({item.streamId, std::move(item.name), item.categoryName.value_or(""),
                      std::move(item.categoryId)});
    }
    index.build(m_accountId, CatalogueKind::vod, byName, std::move(rows));
  }
  const auto ids = index.search(m_accountId, CatalogueKind::vod, byName, text, categoryId);
  if (ids.empty()) co_return std::vector<VodStream>{};
  std::unordered_map<std::int64_t, VodStream> byId;
  for (auto& item : co_await m_cache.getStreamsByIds(m_accountId, ids))
    byId.emplace(item.streamId, std::move(item));
  std::vector<VodStream> found;
  for (const auto id : ids) {
    if (auto hit = byId.find(id); hit != byId.end()) found.push_back(std::move(hit->second));
  }
  co_return co_await filterAdult(std::move(found));
}

std::vector<VodStream> VodRepository::filterMovies(const std::vector<VodStream>& movies,
                                                   std::string_view text) {
  const std::string query = support::text::trimmed(text);
  if (query.empty()) return movies;
  std::vector<VodStream> out;
  for (const auto& movie : movies) {
    if (data::searchTextContains(movie.name, query) ||
        data::searchTextContains(movie.categoryName.value_or(""), query)) {
      out.push_back(movie);
    }
  }
  return out;
}

std::string VodRepository::storedDetailsJson(const data::VodInfoResponse& details) {
  const auto& i = details.info;
  const auto& m = details.movieData;
  support::json::Writer w;
  w.beginObject().key("info").beginObject();
  w.field("name", i.name).field("description", i.description).field("plot", i.plot);
  w.field("genre", i.genre).field("duration_secs", i.durationSecs).field("duration", i.duration);
  w.field("rating", i.rating).field("movie_image", i.movieImage);
  w.field("backdrop_path", i.backdropPath).field("youtube_trailer", i.youtubeTrailer);
  w.field("director", i.director).field("cast", i.cast).field("releasedate", i.releaseDate);
  w.field("tmdb_id", i.tmdbId).endObject();
  w.key("movie_data").beginObject();
  w.field("stream_id", m.streamId).field("name", m.name);
  w.field("container_extension", m.containerExtension).field("category_id", m.categoryId);
  w.endObject().endObject();
  return w.take();
}

QCoro::Task<std::optional<data::VodInfoResponse>> VodRepository::storedDetails(
    std::int64_t streamId, bool allowStale) {
  const auto stored = co_await m_cache.getVodInfo(m_accountId, streamId, allowStale);
  if (!stored) co_return std::nullopt;
  try {
    co_return data::VodInfoResponse::fromJson(stored->root());
  } catch (const std::exception&) {
    // Unreadable stored details count as none: they are fetched again.
  }
  co_return std::nullopt;
}

QCoro::Task<data::VodInfoResponse> VodRepository::getVodInfo(std::int64_t streamId) {
  if (auto fresh = co_await storedDetails(streamId, false)) co_return *fresh;
  std::optional<data::XtreamApiException> failure;
  try {
    auto details = co_await m_client.getVodInfo(m_credentials, streamId);
    co_await m_cache.saveVodInfo(m_accountId, streamId, storedDetailsJson(details));
    co_return details;
  } catch (const data::XtreamApiException& error) {
    failure = error;
  }
  if (auto stale = co_await storedDetails(streamId, true)) co_return *stale;
  throw *failure;
}

QCoro::Task<std::vector<VodStream>> VodRepository::getRecentlyAddedMovies(int limit) {
  co_await ensureAllMoviesCached(false);
  auto newest = co_await m_cache.getRecentlyAdded(m_accountId, limit);
  if (newest.empty()) {
    co_await refreshAllCategoryCounts();
    newest = co_await m_cache.getRecentlyAdded(m_accountId, limit);
  }
  co_return co_await filterAdult(std::move(newest));
}

QCoro::Task<std::vector<VodStream>> VodRepository::getRecentlyAddedMoviesFromCache(int limit) {
  co_return co_await filterAdult(co_await m_cache.getRecentlyAdded(m_accountId, limit));
}

QCoro::Task<std::vector<VodStream>> VodRepository::getRecommendedMovies(VodStream movie) {
  if (movie.categoryId.empty()) co_return std::vector<VodStream>{};
  auto movies =
      co_await getMoviesForCategory(movie.categoryId, std::nullopt, false, kRecommendedLimit);
  std::erase_if(movies, [&](const VodStream& m) { return m.streamId == movie.streamId; });
  if (movies.size() > kRecommendedLimit) movies.resize(kRecommendedLimit);
  co_return movies;
}

std::string VodRepository::normalizedTitle(std::string_view title) {
  static const std::regex kTrailingParenthesis(R"(\s*\([^)]*\)\s*$)");
  const std::string trimmed = support::text::trimmed(title);
  return data::foldForSearch(std::regex_replace(trimmed, kTrailingParenthesis, ""));
}

QCoro::Task<std::vector<VodStream>> VodRepository::enrichMoviesWithPosters(
    std::vector<VodStream> movies) {
  const auto lacksPoster = [](const VodStream& m) { return !m.hasPoster(); };
  if (std::none_of(movies.begin(), movies.end(), lacksPoster)) co_return movies;
  std::vector<std::int64_t> ids;
  for (const auto& m : movies) ids.push_back(m.streamId);
  std::unordered_map<std::int64_t, VodStream> byId;
  for (auto& m : co_await getCachedStreamsByIds(ids)) byId.emplace(m.streamId, std::move(m));
  std::vector<std::pair<std::string, VodStream>> titled;
  for (auto& m : co_await filterAdult(co_await m_cache.getAllStreams(m_accountId))) {
    if (!m.hasPoster()) continue;
    std::string key = normalizedTitle(m.name);
    if (!key.empty()) titled.emplace_back(std::move(key), std::move(m));
  }
  const auto byTitle = [&](const std::string& wanted) -> const VodStream* {
    if (wanted.empty()) return nullptr;
    const VodStream* best = nullptr;
    std::size_t bestLength = 0;
    for (const auto& [key, candidate] : titled) {
      if (key == wanted) return &candidate;
      const bool related = key.starts_with(wanted) || wanted.starts_with(key);
      if (related && (!best || key.size() > bestLength)) {
        best = &candidate;
        bestLength = key.size();
      }
    }
    return best;
  };
  for (auto& movie : movies) {
    if (movie.hasPoster()) continue;
    const auto cached = byId.find(movie.streamId);
    if (cached != byId.end() && cached->second.hasPoster()) {
      movie = cached->second;
    } else if (const VodStream* match = byTitle(normalizedTitle(movie.name))) {
      movie = *match;
    }
  }
  co_return movies;
}

QCoro::Task<std::vector<VodStream>> VodRepository::getCachedStreamsByIds(
    std::vector<std::int64_t> ids) {
  if (ids.empty()) co_return std::vector<VodStream>{};
  co_return co_await filterAdult(co_await m_cache.getStreamsByIds(m_accountId, ids));
}

QCoro::Task<std::optional<VodStream>> VodRepository::resolveCachedMovie(std::int64_t streamId) {
  if (streamId <= 0) co_return std::nullopt;
  const std::vector<std::int64_t> ids{streamId};
  auto found = co_await m_cache.getStreamsByIds(m_accountId, ids);
  if (found.empty()) co_return std::nullopt;
  co_return found.front();
}

QCoro::Task<std::vector<VodStream>> VodRepository::resolveTopMovieItems(
    std::vector<data::TopContentItem> items) {
  std::vector<VodStream> out;
  if (items.empty()) co_return out;
  std::vector<std::int64_t> ids;
  for (const auto& item : items) ids.push_back(item.streamId);
  std::unordered_map<std::int64_t, VodStream> cached;
  for (auto& m : co_await getCachedStreamsByIds(ids)) cached.emplace(m.streamId, std::move(m));
  std::set<std::int64_t> taken;
  for (const auto& item : items) {
    if (!taken.insert(item.streamId).second) continue;
    const auto hit = cached.find(item.streamId);
    if (hit != cached.end()) {
      out.push_back(hit->second);
      continue;
    }
    VodStream placeholder;
    placeholder.name = item.name;
    placeholder.streamId = item.streamId;
    placeholder.containerExtension = "mp4";
    placeholder.categoryName = "";
    out.push_back(std::move(placeholder));
  }
  co_return out;
}

QCoro::Task<bool> VodRepository::isAdultMovieForHome(std::int64_t streamId) {
  const auto movie = co_await resolveCachedMovie(streamId);
  co_return movie&& data::HomeActivityAdultFilter::isAdultVod(*movie);
}

QCoro::Task<std::vector<VodStream>> VodRepository::getFavoriteMovies() {
  co_return co_await m_favorites.getFavorites(m_accountId);
}

QCoro::Task<void> VodRepository::toggleFavorite(VodStream movie) {
  if (co_await m_favorites.isFavorite(m_accountId, movie.streamId)) {
    co_await m_favorites.removeFavorite(m_accountId, movie.streamId);
  } else {
    co_await m_favorites.addFavorite(m_accountId, movie);
  }
}

QCoro::Task<std::vector<data::ContinueWatchingEntry>> VodRepository::getContinueWatching() {
  co_return co_await m_progress.getMovies(m_accountId);
}

QCoro::Task<std::optional<data::ContinueWatchingEntry>> VodRepository::getContinueProgress(
    std::int64_t streamId) {
  co_return co_await m_progress.getProgress(m_accountId, streamId);
}

QCoro::Task<void> VodRepository::saveWatchProgress(VodStream movie, std::int64_t positionSecs,
                                                   std::int64_t durationSecs) {
  co_await m_progress.saveProgress(m_accountId, durationSecs, positionSecs, movie);
  if (positionSecs > 0) co_await m_recent.recordMovie(m_accountId, movie);
}

QCoro::Task<void> VodRepository::recordRecentMovie(VodStream movie) {
  co_await m_recent.recordMovie(m_accountId, std::move(movie));
}

QCoro::Task<std::optional<std::string>> VodRepository::getMovieBackdrop(std::int64_t streamId) {
  co_return co_await m_cache.getMovieBackdrop(m_accountId, streamId);
}

QCoro::Task<bool> VodRepository::hasCachedMovieCatalog() {
  co_return co_await m_cache.getIndexedStreamCount(m_accountId) > 0;
}

QCoro::Task<bool> VodRepository::fetchAndStoreDetails(std::int64_t streamId) {
  try {
    const auto details = co_await m_client.getVodInfo(m_credentials, streamId);
    co_await m_cache.saveVodInfo(m_accountId, streamId, storedDetailsJson(details));
    co_return true;
  } catch (const std::exception&) {
    // One movie's failure does not stop the prefetch.
  }
  co_return false;
}

QCoro::Task<int> VodRepository::prefetchMovieGenresForHomeBrowse(int limit) {
  auto newest = co_await m_cache.getRecentlyAdded(m_accountId, limit);
  std::erase_if(newest,
                [](const VodStream& m) { return data::HomeActivityAdultFilter::isAdultVod(m); });
  if (newest.empty()) co_return 0;
  std::vector<std::int64_t> ids;
  for (const auto& m : newest) ids.push_back(m.streamId);
  const auto known = co_await m_cache.movieInfoCachedStreamIds(m_accountId, ids);
  std::erase_if(ids, [&](std::int64_t id) { return known.count(id) > 0; });
  int stored = 0;
  for (std::size_t first = 0; first < ids.size(); first += kPrefetchBatch) {
    if (first > 0) co_await QCoro::sleepFor(kPrefetchPause);
    // Tasks start at once, so the whole batch is in flight before the first is awaited.
    std::vector<QCoro::Task<bool>> batch;
    for (std::size_t i = first; i < std::min(ids.size(), first + kPrefetchBatch); ++i) {
      batch.push_back(fetchAndStoreDetails(ids[i]));
    }
    for (auto& task : batch) {
      if (co_await std::move(task)) ++stored;
    }
  }
  co_return stored;
}

}  // namespace tarvio::catalogue
