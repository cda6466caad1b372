/*
 * Serves one account's movies by forwarding the list work to the shared repository in m_lists and
 * adding what is particular to movies. Details go through a stored JSON copy: a fresh copy answers
 * first, then the panel, then a stale copy. Posters are filled from the cache by id and after that
 * by title, and favourites borrow their container from it. The genre prefetch stores details in
 * small batches, which later detail requests can read. The methods share the account id,
 * credentials, client and tables that m_lists holds.
 */
#include "catalogue/vod_repository.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>
#include <utility>

#include <QCoro/QCoroTimer>

#include "data/parental/home_activity_adult_filter.h"
#include "data/search/search_folding.h"
#include "support/json/document.h"
#include "support/json/writer.h"

namespace tarvio::catalogue {

using data::VodCategory;
using data::VodStream;

namespace {
// A zero wait would not do: under the GLib loop a due zero timer lets no other timer run.
constexpr std::chrono::milliseconds kScanTurn{1};
}  // namespace

VodRepository::VodRepository(std::int64_t accountId, panel::XtreamCredentials credentials,
                             data::PlaybackUrls urls, bool sortByName,
                             data::DatabaseHelper& database, panel::HttpClientProfiles profiles,
                             const support::Clock& clock)
    : m_urls(std::move(urls)),
      m_lists(accountId, std::move(credentials), sortByName, database, profiles, clock) {}

VodRepository::~VodRepository() = default;

QCoro::Task<void> VodRepository::refreshAllCategoryCounts() {
  return m_lists.refreshAllCategoryCounts();
}

QCoro::Task<std::vector<VodCategory>> VodRepository::getCategories(bool forceRefresh) {
  return m_lists.getCategories(forceRefresh);
}

QCoro::Task<std::vector<VodCategory>> VodRepository::getCategoriesFromCache() {
  return m_lists.getCategoriesFromCache();
}

QCoro::Task<std::vector<VodStream>> VodRepository::getMoviesForCategory(
    std::string categoryId, std::optional<std::string> categoryName, bool forceRefresh,
    std::optional<int> limit, int offset) {
  return m_lists.itemsForCategory(std::move(categoryId), std::move(categoryName), forceRefresh,
                                  limit, offset);
}

// Reads one page and works out whether another follows. With offset 200, 100 movies read and a
// total of 350, 300 is below 350 and hasMore is true; at offset 300 with 50 movies, 350 is not
// below 350 and it is false.
QCoro::Task<VodPageResult> VodRepository::getMoviesPage(std::string categoryId,
                                                        std::optional<std::string> categoryName,
                                                        int offset) {
  VodPageResult result;
  // The id is copied here, not moved, because the count below needs it again.
  result.movies = co_await getMoviesForCategory(categoryId, categoryName, false, kPageSize, offset);
  // The page just made sure the index is whole: counting needs no second check.
  result.totalCount = co_await countMoviesForCategoryCached(categoryId);
  // The cast keeps the sum and the comparison in signed 64-bit numbers; adding the unsigned size
  // to the int offset directly would make the sum unsigned.
  result.hasMore = offset + static_cast<std::int64_t>(result.movies.size()) < result.totalCount;
  co_return result;
}

QCoro::Task<std::vector<VodStream>> VodRepository::peekMoviesForCategory(
    std::string categoryId, std::optional<std::string> categoryName, std::optional<int> limit) {
  return m_lists.peekItemsForCategory(std::move(categoryId), std::move(categoryName), limit);
}

QCoro::Task<std::int64_t> VodRepository::countMoviesForCategory(std::string categoryId) {
  return m_lists.countForCategory(std::move(categoryId));
}

QCoro::Task<std::int64_t> VodRepository::countMoviesForCategoryCached(std::string categoryId) {
  return m_lists.countForCategoryCached(std::move(categoryId));
}

QCoro::Task<std::vector<VodStream>> VodRepository::searchMovies(
    std::string text, std::optional<std::string> categoryId) {
  return m_lists.search(std::move(text), std::move(categoryId));
}

// Works on the list it is given and awaits nothing, so it suits narrowing a list that is already
// loaded.
std::vector<VodStream> VodRepository::filterMovies(const std::vector<VodStream>& movies,
                                                   std::string_view text) {
  return CatalogueItemRepository<VodListTraits>::filter(movies, text);
}

// Writes one object with two members, "info" and "movie_data"; both carry a "name", each from its
// own record. A key renamed or dropped here must change in VodInfoResponse::fromJson as well, or
// details read from the cache would lose a value that freshly fetched ones have.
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

// Gives none both when the cache has no row and when the row cannot be parsed, so getVodInfo
// treats the two alike and moves on to its next source.
QCoro::Task<std::optional<data::VodInfoResponse>> VodRepository::storedDetails(
    std::int64_t streamId, bool allowStale) {
  const auto stored =
      co_await m_lists.cache().getVodInfo(m_lists.accountId(), streamId, allowStale);
  if (!stored) co_return std::nullopt;
  try {
    co_return data::VodInfoResponse::fromJson(stored->root());
  } catch (const std::exception&) {
    // Unreadable stored details count as none: they are fetched again.
  }
  co_return std::nullopt;
}

// Tries three sources in order: a fresh stored copy, the panel, then a stored copy of whatever age
// the cache hands out with allowStale. Only an XtreamApiException leads to the stale copy; an
// exception of another type goes straight to the caller.
QCoro::Task<data::VodInfoResponse> VodRepository::getVodInfo(std::int64_t streamId) {
  if (auto fresh = co_await storedDetails(streamId, false)) co_return *fresh;
  // The error is carried out of the handler because C++ does not allow co_await inside a catch
  // block, and the stale read has to be awaited.
  std::optional<data::XtreamApiException> failure;
  try {
    auto details = co_await m_lists.client().getVodInfo(m_lists.credentials(), streamId);
    co_await m_lists.cache().saveVodInfo(m_lists.accountId(), streamId, storedDetailsJson(details));
    co_return details;
  } catch (const data::XtreamApiException& error) {
    failure = error;
  }
  if (auto stale = co_await storedDetails(streamId, true)) co_return *stale;
  // The try block either returns or sets failure, so the optional holds a value whenever this line
  // is reached.
  throw *failure;
}

QCoro::Task<std::vector<VodStream>> VodRepository::getRecentlyAddedMovies(int limit) {
  return m_lists.recentlyAdded(limit);
}

QCoro::Task<std::vector<VodStream>> VodRepository::getRecentlyAddedMoviesFromCache(int limit) {
  return m_lists.recentlyAddedFromCache(limit);
}

// Offers other movies of the same category. The movie itself is taken out after the limited read,
// so when it is among the 12 movies read, 11 remain. A movie without a category gives an empty
// list and no read.
QCoro::Task<std::vector<VodStream>> VodRepository::getRecommendedMovies(VodStream movie) {
  if (movie.categoryId.empty()) co_return std::vector<VodStream>{};
  auto movies =
      co_await getMoviesForCategory(movie.categoryId, std::nullopt, false, kRecommendedLimit);
  std::erase_if(movies, [&](const VodStream& m) { return m.streamId == movie.streamId; });
  if (movies.size() > kRecommendedLimit) movies.resize(kRecommendedLimit);
  co_return movies;
}

std::string VodRepository::normalizedTitle(std::string_view title) {
  return data::titleMatchKey(title);
}

// Fills missing posters while keeping the length and order of the list. A movie with a poster is
// left as it is; the others take a cached record with the same id, or failing that one with a
// matching title. A movie with no match stays without a poster.
QCoro::Task<std::vector<VodStream>> VodRepository::enrichMoviesWithPosters(
    std::vector<VodStream> movies) {
  const auto lacksPoster = [](const VodStream& m) { return !m.hasPoster(); };
  // When nothing is missing, the list goes back without any database read.
  if (std::none_of(movies.begin(), movies.end(), lacksPoster)) co_return movies;
  std::vector<std::int64_t> ids;
  for (const auto& m : movies) ids.push_back(m.streamId);
  std::unordered_map<std::int64_t, VodStream> byId;
  for (auto& m : co_await getCachedStreamsByIds(ids)) byId.emplace(m.streamId, std::move(m));
  // A cached record that has no poster itself counts as no hit, so that movie still gets its
  // chance by title. The pointer leads into byId, which must not change from here on.
  const auto posterById = [&](const VodStream& movie) -> const VodStream* {
    const auto cached = byId.find(movie.streamId);
    return cached != byId.end() && cached->second.hasPoster() ? &cached->second : nullptr;
  };
  std::vector<std::string> wanted;
  for (const auto& movie : movies) {
    // Only movies that the id lookup could not help are searched by title. If none are left, both
    // the pause and the table scan are skipped.
    if (movie.hasPoster() || posterById(movie)) continue;
    std::string key = normalizedTitle(movie.name);
    if (!key.empty()) wanted.push_back(std::move(key));
  }
  std::vector<std::pair<std::string, VodStream>> titled;
  if (!wanted.empty()) {
    // The match scans the whole table on this thread: the event loop gets a turn first, so that
    // fills that follow one another (a list and the rows built from it) do not add up.
    co_await QCoro::sleepFor(kScanTurn);
    // Only the namesakes leave the database, in the catalogue's name order.
    auto namesakes = co_await m_lists.cache().getStreamsWithRelatedTitles(m_lists.accountId(),
                                                                          std::move(wanted));
    // Namesakes pass the adult filter before they become candidates, so a record it removes cannot
    // lend its poster through a title match.
    for (auto& m : co_await m_lists.filterAdult(std::move(namesakes))) {
      if (!m.hasPoster()) continue;
      std::string key = normalizedTitle(m.name);
      if (!key.empty()) titled.emplace_back(std::move(key), std::move(m));
    }
  }
  // An exact key wins at once, even over a longer related key met earlier. Otherwise the longest
  // related key wins: of two with 5 and 9 characters, the one with 9. Equal lengths keep the
  // earlier one, so the name order of the query decides ties.
  const auto byTitle = [&](const std::string& wanted) -> const VodStream* {
    if (wanted.empty()) return nullptr;
    const VodStream* best = nullptr;
    std::size_t bestLength = 0;
    for (const auto& [key, candidate] : titled) {
      if (key == wanted) return &candidate;
      if (data::titleKeysRelated(key, wanted) && (!best || key.size() > bestLength)) {
        best = &candidate;
        bestLength = key.size();
      }
    }
    return best;
  };
  for (auto& movie : movies) {
    if (movie.hasPoster()) continue;
    if (const VodStream* cached = posterById(movie)) {
      // The whole record is replaced, not just the poster. It is copied because two movies in the
      // list may share one match; for a title match below, the stream id can change too.
      movie = *cached;
    } else if (const VodStream* match = byTitle(normalizedTitle(movie.name))) {
      movie = *match;
    }
  }
  co_return movies;
}

QCoro::Task<std::vector<VodStream>> VodRepository::getCachedStreamsByIds(
    std::vector<std::int64_t> ids) {
  return m_lists.cachedByIds(std::move(ids));
}

QCoro::Task<std::optional<VodStream>> VodRepository::resolveCachedMovie(std::int64_t streamId) {
  return m_lists.resolveCached(streamId);
}

QCoro::Task<std::vector<VodStream>> VodRepository::resolveTopMovieItems(
    std::vector<data::TopContentItem> items) {
  return m_lists.resolveTopItems(std::move(items));
}

QCoro::Task<bool> VodRepository::isAdultMovieForHome(std::int64_t streamId) {
  return m_lists.isAdultForHome(streamId);
}

// Returns the favourites in their stored order; the cache lookup only supplies containers and
// neither adds nor drops a movie.
QCoro::Task<std::vector<VodStream>> VodRepository::getFavoriteMovies() {
  auto favorites = co_await m_lists.favorites();
  // The favourites table keeps no container: a movie the cache holds takes its own from there,
  // so it plays from its own address.
  std::vector<std::int64_t> ids;
  ids.reserve(favorites.size());
  for (const auto& movie : favorites) ids.push_back(movie.streamId);
  auto cached = co_await m_lists.cachedByIds(std::move(ids));
  std::unordered_map<std::int64_t, std::string> containers;
  for (auto& movie : cached) {
    containers.emplace(movie.streamId, std::move(movie.containerExtension));
  }
  for (auto& movie : favorites) {
    const auto hit = containers.find(movie.streamId);
    // A favourite that is missing from the cache, or cached with an empty container, keeps the
    // container it came with.
    if (hit != containers.end() && !hit->second.empty()) movie.containerExtension = hit->second;
  }
  co_return favorites;
}

QCoro::Task<void> VodRepository::toggleFavorite(VodStream movie) {
  return m_lists.toggleFavorite(std::move(movie));
}

QCoro::Task<std::vector<data::ContinueWatchingEntry>> VodRepository::getContinueWatching() {
  co_return co_await m_lists.progress().getMovies(m_lists.accountId());
}

QCoro::Task<std::optional<data::ContinueWatchingEntry>> VodRepository::getContinueProgress(
    std::int64_t streamId) {
  co_return co_await m_lists.progress().getProgress(m_lists.accountId(), streamId);
}

QCoro::Task<void> VodRepository::saveWatchProgress(VodStream movie, std::int64_t positionSecs,
                                                   std::int64_t durationSecs) {
  co_await m_lists.progress().saveProgress(m_lists.accountId(), durationSecs, positionSecs, movie);
  // At position 0 the progress is saved but the recent list is left alone; from 1 second on, the
  // movie is recorded there too. This runs second, so a failed progress save leaves the recent
  // list unchanged.
  if (positionSecs > 0) co_await m_lists.recent().recordMovie(m_lists.accountId(), movie);
}

QCoro::Task<void> VodRepository::recordRecentMovie(VodStream movie) {
  co_await m_lists.recent().recordMovie(m_lists.accountId(), std::move(movie));
}

QCoro::Task<std::optional<std::string>> VodRepository::getMovieBackdrop(std::int64_t streamId) {
  co_return co_await m_lists.cache().getMovieBackdrop(m_lists.accountId(), streamId);
}

QCoro::Task<bool> VodRepository::hasCachedMovieCatalog() { return m_lists.hasCachedCatalog(); }

// Always asks the panel, without looking for a stored copy, because the prefetch has already
// removed the ids whose details are cached. True means that the save has finished too; a failure
// in the fetch or in the save gives false.
QCoro::Task<bool> VodRepository::fetchAndStoreDetails(std::int64_t streamId) {
  try {
    const auto details = co_await m_lists.client().getVodInfo(m_lists.credentials(), streamId);
    co_await m_lists.cache().saveVodInfo(m_lists.accountId(), streamId, storedDetailsJson(details));
    co_return true;
  } catch (const std::exception&) {
    // One movie's failure does not stop the prefetch.
  }
  co_return false;
}

// Stores details for the newest movies that have none yet and returns how many were stored,
// leaving out failures. The limit applies before adult and already known movies are removed, so
// fewer than limit requests may be sent.
QCoro::Task<int> VodRepository::prefetchMovieGenresForHomeBrowse(int limit) {
  auto newest = co_await m_lists.cache().getRecentlyAdded(m_lists.accountId(), limit);
  std::erase_if(newest,
                [](const VodStream& m) { return data::HomeActivityAdultFilter::isAdultVod(m); });
  if (newest.empty()) co_return 0;
  std::vector<std::int64_t> ids;
  for (const auto& m : newest) ids.push_back(m.streamId);
  const auto known = co_await m_lists.cache().movieInfoCachedStreamIds(m_lists.accountId(), ids);
  std::erase_if(ids, [&](std::int64_t id) { return known.count(id) > 0; });
  int stored = 0;
  // With 20 ids, first takes the values 0, 8 and 16, giving batches of 8, 8 and 4 with a pause
  // before the second and the third.
  for (std::size_t first = 0; first < ids.size(); first += kPrefetchBatch) {
    if (first > 0) co_await QCoro::sleepFor(kPrefetchPause);
    // Tasks start at once, so the whole batch is in flight before the first is awaited.
    std::vector<QCoro::Task<bool>> batch;
    for (std::size_t i = first; i < std::min(ids.size(), first + kPrefetchBatch); ++i) {
      batch.push_back(fetchAndStoreDetails(ids[i]));
    }
    // The batch is awaited to its end before the next begins, which keeps at most kPrefetchBatch
    // requests of this call in flight. One failed task yields false and does not stop the loop.
    for (auto& task : batch) {
      if (co_await std::move(task)) ++stored;
    }
  }
  co_return stored;
}

}  // namespace tarvio::catalogue
