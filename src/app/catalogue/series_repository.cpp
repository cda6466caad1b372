/*
 * Serves one account's series by handing list, search, count and favourite requests to m_lists,
 * and adds details, progress and recent entries on top. Those additions reach the cache, the panel
 * client and the stores through m_lists too, with its account id, so both halves work on the same
 * account. The coroutines use this object after they suspend, so it must outlive the tasks it
 * returns.
 */
#include "catalogue/series_repository.h"

#include <utility>

#include "data/records/series_info_parser.h"
#include "support/json/document.h"
#include "support/json/writer.h"
#include "support/text/text_functions.h"

namespace tarvio::catalogue {

using data::SeriesCategory;
using data::SeriesListItem;

SeriesRepository::SeriesRepository(std::int64_t accountId, panel::XtreamCredentials credentials,
                                   bool sortByName, data::DatabaseHelper& database,
                                   panel::HttpClientProfiles profiles, const support::Clock& clock)
    : m_lists(accountId, std::move(credentials), sortByName, database, profiles, clock) {}

SeriesRepository::~SeriesRepository() = default;

QCoro::Task<void> SeriesRepository::refreshAllCategoryCounts() {
  return m_lists.refreshAllCategoryCounts();
}

QCoro::Task<std::vector<SeriesCategory>> SeriesRepository::getCategories(bool forceRefresh) {
  return m_lists.getCategories(forceRefresh);
}

QCoro::Task<std::vector<SeriesCategory>> SeriesRepository::getCategoriesFromCache() {
  return m_lists.getCategoriesFromCache();
}

SeriesListItem SeriesRepository::continueItem(const data::EpisodeContinueEntry& entry) {
  return SeriesListTraits::continueItem(entry);
}

QCoro::Task<std::vector<SeriesListItem>> SeriesRepository::getSeriesForCategory(
    std::string categoryId, std::optional<std::string> categoryName, bool forceRefresh,
    std::optional<int> limit, int offset) {
  return m_lists.itemsForCategory(std::move(categoryId), std::move(categoryName), forceRefresh,
                                  limit, offset);
}

QCoro::Task<std::vector<SeriesListItem>> SeriesRepository::peekSeriesForCategory(
    std::string categoryId, std::optional<std::string> categoryName, std::optional<int> limit) {
  return m_lists.peekItemsForCategory(std::move(categoryId), std::move(categoryName), limit);
}

QCoro::Task<std::int64_t> SeriesRepository::countSeriesForCategory(std::string categoryId) {
  return m_lists.countForCategory(std::move(categoryId));
}

QCoro::Task<std::int64_t> SeriesRepository::countSeriesForCategoryCached(std::string categoryId) {
  return m_lists.countForCategoryCached(std::move(categoryId));
}

QCoro::Task<std::vector<SeriesListItem>> SeriesRepository::searchSeriesItems(
    std::string text, std::optional<std::string> categoryId) {
  return m_lists.search(std::move(text), std::move(categoryId));
}

std::vector<SeriesListItem> SeriesRepository::filterSeries(
    const std::vector<SeriesListItem>& series, std::string_view text) {
  return CatalogueItemRepository<SeriesListTraits>::filter(series, text);
}

QCoro::Task<std::vector<SeriesListItem>> SeriesRepository::getRecentlyAddedSeries(int limit) {
  return m_lists.recentlyAdded(limit);
}

QCoro::Task<std::vector<SeriesListItem>> SeriesRepository::getRecentlyAddedSeriesFromCache(
    int limit) {
  return m_lists.recentlyAddedFromCache(limit);
}

QCoro::Task<std::vector<SeriesListItem>> SeriesRepository::getCachedSeriesByIds(
    std::vector<std::int64_t> ids) {
  return m_lists.cachedByIds(std::move(ids));
}

QCoro::Task<bool> SeriesRepository::isAdultSeriesForHome(std::int64_t seriesId) {
  return m_lists.isAdultForHome(seriesId);
}

QCoro::Task<std::vector<SeriesListItem>> SeriesRepository::resolveTopSeriesItems(
    std::vector<data::TopContentItem> items) {
  return m_lists.resolveTopItems(std::move(items));
}

QCoro::Task<std::vector<SeriesListItem>> SeriesRepository::getFavoriteSeries() {
  return m_lists.favorites();
}

QCoro::Task<void> SeriesRepository::toggleFavorite(SeriesListItem series) {
  return m_lists.toggleFavorite(std::move(series));
}

QCoro::Task<bool> SeriesRepository::hasCachedSeriesCatalog() { return m_lists.hasCachedCatalog(); }

QCoro::Task<std::optional<data::SeriesInfoResponse>> SeriesRepository::storedInfo(
    std::int64_t seriesId, bool allowStale, bool* episodesUnplaced) {
  const auto stored =
      co_await m_lists.cache().getSeriesInfo(m_lists.accountId(), seriesId, allowStale);
  if (!stored) co_return std::nullopt;
  std::optional<data::SeriesInfoResponse> parsed;
  try {
    parsed = data::SeriesInfoParser::parse(stored->root());
  } catch (const std::exception&) {
    // A stored answer the parser rejects counts as none: it is fetched again.
    co_return std::nullopt;
  }
  // Looks for episodes that the parser put in no season: an "episodes" value of size 3 with no
  // season found gives true, an empty or absent one false. When a season has episodes, the flag
  // stays as the caller set it.
  if (episodesUnplaced && !data::SeriesInfoParser::firstSeasonWithEpisodes(*parsed)) {
    const auto episodes = stored->root()["episodes"];
    *episodesUnplaced = (episodes.isObject() || episodes.isArray()) && episodes.size() > 0;
  }
  co_return parsed;
}

// Tries three sources in turn: a fresh stored answer, the panel, then a stored answer that may be
// stale.
QCoro::Task<data::SeriesInfoResponse> SeriesRepository::getSeriesInfo(std::int64_t seriesId,
                                                                      bool forceRefresh) {
  if (!forceRefresh) {
    bool unplaced = false;
    auto fresh = co_await storedInfo(seriesId, false, &unplaced);
    // A fresh answer with unplaced episodes is not returned yet, or the caller would get a series
    // without episodes for as long as the entry stayed fresh; the panel is asked again.
    if (fresh && !unplaced) co_return std::move(*fresh);
  }
  // Kept outside the handler because co_await is not allowed inside a catch block, and the stale
  // read below has to await.
  std::optional<data::XtreamApiException> failure;
  try {
    const auto answer = co_await m_lists.client().getSeriesInfoMap(m_lists.credentials(), seriesId);
    support::json::Writer stored;
    stored.value(answer.root());
    // The raw answer is stored, not the parsed one, so storedInfo can run the same parser over it
    // and look at its "episodes" value.
    co_await m_lists.cache().saveSeriesInfo(m_lists.accountId(), seriesId, stored.take());
    co_return data::SeriesInfoParser::parse(answer.root());
  } catch (const data::XtreamApiException& error) {
    // Only an XtreamApiException leads to the stale read; any other exception leaves the coroutine
    // at once.
    failure = error;
  }
  // No flag is passed, so even an answer with unplaced episodes is accepted here: it is worth more
  // than an error.
  if (auto stale = co_await storedInfo(seriesId, true, nullptr)) co_return std::move(*stale);
  // Always set here, since the try block either returns or goes through the handler.
  throw *failure;
}

QCoro::Task<std::optional<std::string>> SeriesRepository::getSeriesBackdrop(std::int64_t seriesId) {
  co_return co_await m_lists.cache().getSeriesBackdrop(m_lists.accountId(), seriesId);
}

QCoro::Task<std::vector<data::EpisodeContinueEntry>>
SeriesRepository::getContinueWatchingEpisodes() {
  co_return co_await m_lists.progress().getEpisodes(m_lists.accountId());
}

QCoro::Task<std::optional<data::EpisodeContinueEntry>> SeriesRepository::getEpisodeProgress(
    std::int64_t episodeId) {
  co_return co_await m_lists.progress().getEpisodeProgress(m_lists.accountId(), episodeId);
}

QCoro::Task<std::optional<data::EpisodeContinueEntry>> SeriesRepository::latestContinueForSeries(
    std::int64_t seriesId) {
  std::optional<data::EpisodeContinueEntry> latest;
  for (const auto& entry : co_await m_lists.progress().getEpisodes(m_lists.accountId())) {
    // A row at position 0 has nothing to resume.
    if (entry.seriesId != seriesId || entry.positionSecs <= 0) continue;
    // The strict comparison keeps the first row on a tie: updatedAt 100, 200, 200 gives the second
    // row.
    if (!latest || entry.updatedAt > latest->updatedAt) latest = entry;
  }
  co_return latest;
}

QCoro::Task<void> SeriesRepository::saveEpisodeProgress(data::SeriesEpisode episode,
                                                        std::int64_t positionSecs,
                                                        std::int64_t durationSecs) {
  // The store takes the duration before the position, the reverse of this method's own parameters;
  // both are std::int64_t here, so a swap would still compile.
  co_await m_lists.progress().saveEpisodeProgress(m_lists.accountId(), durationSecs, positionSecs,
                                                  episode);
  // At position 0 the progress is still saved, but the series does not enter the recent list
  // through this path.
  if (positionSecs > 0) co_await m_lists.recent().recordSeries(m_lists.accountId(), episode);
}

QCoro::Task<void> SeriesRepository::recordRecentEpisode(data::SeriesEpisode episode) {
  co_await m_lists.recent().recordSeries(m_lists.accountId(), std::move(episode));
}

QCoro::Task<std::vector<data::RecentSeriesEntry>> SeriesRepository::getRecentSeries() {
  auto entries = co_await m_lists.recent().getRecentSeries(m_lists.accountId());
  for (auto& entry : entries) {
    // Trimming first makes a poster of spaces count as missing, so the cover lookup below applies
    // to it.
    entry.posterUrl = support::text::trimmed(entry.posterUrl);
    if (entry.posterUrl.empty() && entry.seriesId > 0) {
      // One cache read per entry without a poster, awaited in turn. The cover goes into the
      // returned list only; with none in the cache the poster stays empty.
      entry.posterUrl =
          (co_await m_lists.cache().getSeriesCover(m_lists.accountId(), entry.seriesId))
              .value_or("");
    }
  }
  co_return entries;
}

}  // namespace tarvio::catalogue
