#include "catalogue/series_repository.h"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <utility>

#include "catalogue/catalogue_fetch_generations.h"
#include "catalogue/catalogue_search_index.h"
#include "catalogue/category_grouping.h"
#include "catalogue/live_repository.h"
#include "data/parental/adult_content_detector.h"
#include "data/parental/home_activity_adult_filter.h"
#include "data/records/series_info_parser.h"
#include "data/search/name_sort.h"
#include "data/search/search_folding.h"
#include "support/json/document.h"
#include "support/json/writer.h"
#include "support/text/text_functions.h"

namespace tarvio::catalogue {

using data::SeriesCategory;
using data::SeriesListItem;
using Generations = CatalogueFetchGenerations;

SeriesRepository::SeriesRepository(std::int64_t accountId, panel::XtreamCredentials credentials,
                                   bool sortByName, data::DatabaseHelper& database,
                                   panel::HttpClientProfiles profiles, const support::Clock& clock)
    : m_accountId(accountId),
      m_credentials(std::move(credentials)),
      m_sortByName(sortByName),
      m_client(nullptr, profiles),
      m_cache(database, clock),
      m_favorites(database, clock),
      m_progress(database, clock),
      m_parental(database, clock),
      m_recent(database, clock) {}

SeriesRepository::~SeriesRepository() = default;

data::SeriesOrder SeriesRepository::order() const {
  return m_sortByName ? data::SeriesOrder::byName : data::SeriesOrder::byLastModified;
}

std::vector<SeriesListItem> SeriesRepository::sorted(std::vector<SeriesListItem> series) const {
  if (!m_sortByName) return series;
  return data::sortByNameIfEnabled(series, &SeriesListItem::name, true);
}

QCoro::Task<bool> SeriesRepository::hideAdult() {
  co_return co_await m_parental.shouldHideAdultVod(m_accountId);
}

QCoro::Task<std::vector<SeriesListItem>> SeriesRepository::filterAdult(
    std::vector<SeriesListItem> series) {
  if (!co_await hideAdult()) co_return series;
  std::erase_if(series, [](const SeriesListItem& s) { return s.isAdult; });
  co_return series;
}

QCoro::Task<void> SeriesRepository::refreshAllCategoryCounts() {
  const auto ticket = Generations::instance().begin(m_accountId, CatalogueKind::series,
                                                    Generations::ListKind::wholeCatalogue);
  const auto series = co_await m_client.getSeries(m_credentials);
  if (Generations::instance().mayWrite(ticket)) {
    co_await m_cache.saveSeriesCounts(m_accountId, groupByCategory(series));
    CatalogueSearchIndex::instance().drop(m_accountId, CatalogueKind::series);
  }
}

QCoro::Task<void> SeriesRepository::ensureAllSeriesCached(bool forceRefresh) {
  const auto indexed = forceRefresh ? 0 : co_await m_cache.getIndexedSeriesCount(m_accountId);
  if (indexed == 0) {
    co_await refreshAllCategoryCounts();
    co_return;
  }
  const auto promised = co_await m_cache.getSeriesCount(m_accountId);
  if (promised >= 1 && indexed < promised) co_await refreshAllCategoryCounts();
}

QCoro::Task<std::int64_t> SeriesRepository::countRecentlyAddedCached() {
  auto newest = co_await m_cache.getRecentlyAdded(m_accountId, kRecentlyAddedLimit);
  if (newest.empty()) co_return 0;
  co_return static_cast<std::int64_t>((co_await filterAdult(std::move(newest))).size());
}

QCoro::Task<std::vector<SeriesCategory>> SeriesRepository::presentCategories(
    std::vector<SeriesCategory> panelCategories) {
  if (co_await hideAdult()) {
    std::erase_if(panelCategories, [](const SeriesCategory& c) {
      return data::AdultContentDetector::isAdultText(c.categoryName);
    });
  }
  const auto counts = co_await m_cache.getAllSeriesCounts(m_accountId);
  const auto favorites = co_await m_favorites.count(m_accountId);
  const auto progress = co_await m_progress.countEpisodes(m_accountId);
  const auto recentlyAdded = co_await countRecentlyAddedCached();
  for (auto& category : panelCategories) {
    category = category.copyWith(categoryCountOrZero(counts, category.categoryId));
  }
  panelCategories =
      data::sortByNameIfEnabled(panelCategories, &SeriesCategory::categoryName, m_sortByName);
  std::int64_t all = 0;
  for (const auto& [id, count] : counts) all += count;
  std::vector<SeriesCategory> out{
      virtualPanelCategory<SeriesCategory>(kAllId, "ALL", all),
      virtualPanelCategory<SeriesCategory>(kRecentlyAddedId, "🆕 Recent adăugate", recentlyAdded),
      virtualPanelCategory<SeriesCategory>(kFavoritesId, "★ Favorite", favorites),
      virtualPanelCategory<SeriesCategory>(kContinueId, "🕐 Continue Watching", progress)};
  std::move(panelCategories.begin(), panelCategories.end(), std::back_inserter(out));
  co_return out;
}

QCoro::Task<std::vector<SeriesCategory>> SeriesRepository::getCategories(bool forceRefresh) {
  std::optional<std::vector<SeriesCategory>> categories;
  if (!forceRefresh) {
    categories = co_await m_cache.getCategories(m_accountId);
    if (categories && categories->empty()) categories.reset();
  }
  if (!categories) {
    const auto ticket = Generations::instance().begin(m_accountId, CatalogueKind::series,
                                                      Generations::ListKind::categories);
    categories = co_await m_client.getSeriesCategories(m_credentials);
    if (Generations::instance().mayWrite(ticket)) {
      co_await m_cache.saveCategories(m_accountId, *categories);
    }
    if (forceRefresh) co_await refreshAllCategoryCounts();
  }
  co_return co_await presentCategories(std::move(*categories));
}

QCoro::Task<std::vector<SeriesCategory>> SeriesRepository::getCategoriesFromCache() {
  auto categories = co_await m_cache.getCategories(m_accountId, true);
  if (!categories || categories->empty()) co_return std::vector<SeriesCategory>{};
  co_return co_await presentCategories(std::move(*categories));
}

QCoro::Task<std::vector<SeriesListItem>> SeriesRepository::fetchAndCacheSeries(
    std::string categoryId) {
  const auto ticket = Generations::instance().begin(m_accountId, CatalogueKind::series,
                                                    Generations::ListKind::category, categoryId);
  auto series = co_await m_client.getSeries(m_credentials, categoryId);
  if (Generations::instance().mayWrite(ticket)) {
    co_await m_cache.saveSeries(m_accountId, categoryId, series);
    CatalogueSearchIndex::instance().drop(m_accountId, CatalogueKind::series);
  }
  co_return series;
}

SeriesListItem SeriesRepository::continueItem(const data::EpisodeContinueEntry& entry) {
  SeriesListItem item;
  item.name = entry.seriesDisplayName();
  item.seriesId = entry.seriesId;
  item.cover = entry.posterUrl;
  item.categoryName = "Continue";
  item.resumeEpisodeId = entry.contentId;
  item.resumePositionSecs = entry.positionSecs;
  item.resumeProgressPct = entry.progressPct;
  item.resumeEpisodeLabel = entry.episodeLabel();
  return item;
}

QCoro::Task<std::vector<SeriesListItem>> SeriesRepository::recentlyAddedSlice(
    std::optional<int> limit, int offset) {
  const auto newest = co_await getRecentlyAddedSeries(kRecentlyAddedLimit);
  co_return sliceOf(newest, limit, offset);
}

QCoro::Task<std::vector<SeriesListItem>> SeriesRepository::getSeriesForCategory(
    std::string categoryId, std::optional<std::string> categoryName, bool forceRefresh,
    std::optional<int> limit, int offset) {
  if (categoryId == kFavoritesId) {
    co_return co_await filterAdult(co_await m_favorites.getFavorites(m_accountId));
  }
  if (categoryId == kContinueId) {
    std::vector<SeriesListItem> items;
    for (const auto& entry : co_await m_progress.getEpisodes(m_accountId)) {
      items.push_back(continueItem(entry));
    }
    co_return co_await filterAdult(std::move(items));
  }
  if (categoryId == kRecentlyAddedId) co_return co_await recentlyAddedSlice(limit, offset);
  if (categoryId == kAllId) {
    co_await ensureAllSeriesCached(forceRefresh);
    const int pageLimit = limit.value_or(kPageSize);
    auto page = co_await m_cache.getAllSeries(m_accountId, pageLimit, order(), offset);
    if (page.empty() && offset == 0) {
      co_await refreshAllCategoryCounts();
      page = co_await m_cache.getAllSeries(m_accountId, pageLimit, order(), offset);
    }
    co_return sorted(co_await filterAdult(std::move(page)));
  }
  std::optional<std::vector<SeriesListItem>> series;
  if (!forceRefresh) {
    series = co_await m_cache.getSeries(m_accountId, categoryId, limit, offset, order(), true);
  }
  if (!series) {
    series = co_await fetchAndCacheSeries(categoryId);
    if (limit || offset > 0) {
      auto page = co_await m_cache.getSeries(m_accountId, categoryId, limit, offset, order(), true);
      if (page) series = std::move(page);
    }
  }
  auto kept = co_await filterAdult(std::move(*series));
  const std::string label = categoryName.value_or(categoryId);
  for (auto& item : kept) item = item.copyWith(label);
  co_return sorted(std::move(kept));
}

QCoro::Task<std::vector<SeriesListItem>> SeriesRepository::peekSeriesForCategory(
    std::string categoryId, std::optional<std::string> categoryName, std::optional<int> limit) {
  if (categoryId == kFavoritesId || categoryId == kContinueId) {
    co_return co_await getSeriesForCategory(categoryId, categoryName);
  }
  if (categoryId == kRecentlyAddedId) co_return co_await recentlyAddedSlice(limit, 0);
  if (categoryId == kAllId) {
    auto page = co_await m_cache.getAllSeries(m_accountId, limit.value_or(kPageSize), order());
    co_return sorted(co_await filterAdult(std::move(page)));
  }
  auto series = co_await m_cache.getSeries(m_accountId, categoryId, limit, 0, order(), true);
  if (!series) co_return std::vector<SeriesListItem>{};
  const std::string label = categoryName.value_or(categoryId);
  for (auto& item : *series) item = item.copyWith(label);
  co_return co_await filterAdult(sorted(std::move(*series)));
}

QCoro::Task<std::int64_t> SeriesRepository::countSeriesForCategory(std::string categoryId) {
  if (categoryId == kAllId) co_await ensureAllSeriesCached(false);
  co_return co_await countSeriesForCategoryCached(categoryId);
}

QCoro::Task<std::int64_t> SeriesRepository::countSeriesForCategoryCached(std::string categoryId) {
  if (categoryId == kFavoritesId) co_return co_await m_favorites.count(m_accountId);
  if (categoryId == kContinueId) co_return co_await m_progress.countEpisodes(m_accountId);
  if (categoryId == kRecentlyAddedId) co_return co_await countRecentlyAddedCached();
  if (categoryId == kAllId) co_return co_await m_cache.getSeriesCount(m_accountId);
  const auto counts = co_await m_cache.getAllSeriesCounts(m_accountId);
  co_return categoryCountOrZero(counts, categoryId);
}

QCoro::Task<std::vector<SeriesListItem>> SeriesRepository::searchSeriesItems(
    std::string text, std::optional<std::string> categoryId) {
  co_await ensureAllSeriesCached(false);
  if (categoryId == kAllId) categoryId.reset();
  auto& index = CatalogueSearchIndex::instance();
  const bool byName = m_sortByName;
  if (!index.has(m_accountId, CatalogueKind::series, byName)) {
    std::vector<CatalogueSearchIndex::Row> rows;
    for (auto& item : co_await m_cache.getAllSeries(m_accountId, std::nullopt, order())) {
      rows.push_back({item.seriesId, std::move(item.name), item.categoryName.value_or(""),
                      std::move(item.categoryId)});
    }
    index.build(m_accountId, CatalogueKind::series, byName, std::move(rows));
  }
  const auto ids = index.search(m_accountId, CatalogueKind::series, byName, text, categoryId);
  if (ids.empty()) co_return std::vector<SeriesListItem>{};
  std::unordered_map<std::int64_t, SeriesListItem> byId;
  for (auto& item : co_await m_cache.getSeriesByIds(m_accountId, ids))
    byId.emplace(item.seriesId, std::move(item));
  std::vector<SeriesListItem> found;
  for (const auto id : ids) {
    if (auto hit = byId.find(id); hit != byId.end()) found.push_back(std::move(hit->second));
  }
  co_return co_await filterAdult(std::move(found));
}

std::vector<SeriesListItem> SeriesRepository::filterSeries(
    const std::vector<SeriesListItem>& series, std::string_view text) {
  const std::string query = support::text::trimmed(text);
  if (query.empty()) return series;
  std::vector<SeriesListItem> out;
  for (const auto& item : series) {
    if (data::searchTextContains(item.name, query) ||
        data::searchTextContains(item.categoryName.value_or(""), query)) {
      out.push_back(item);
    }
  }
  return out;
}

QCoro::Task<std::vector<SeriesListItem>> SeriesRepository::getRecentlyAddedSeries(int limit) {
  co_await ensureAllSeriesCached(false);
  auto newest = co_await m_cache.getRecentlyAdded(m_accountId, limit);
  if (newest.empty()) {
    co_await refreshAllCategoryCounts();
    newest = co_await m_cache.getRecentlyAdded(m_accountId, limit);
  }
  co_return co_await filterAdult(std::move(newest));
}

QCoro::Task<std::vector<SeriesListItem>> SeriesRepository::getRecentlyAddedSeriesFromCache(
    int limit) {
  co_return co_await filterAdult(co_await m_cache.getRecentlyAdded(m_accountId, limit));
}

QCoro::Task<std::vector<SeriesListItem>> SeriesRepository::getCachedSeriesByIds(
    std::vector<std::int64_t> ids) {
  if (ids.empty()) co_return std::vector<SeriesListItem>{};
  co_return co_await filterAdult(co_await m_cache.getSeriesByIds(m_accountId, ids));
}

QCoro::Task<bool> SeriesRepository::isAdultSeriesForHome(std::int64_t seriesId) {
  if (seriesId <= 0) co_return false;
  const std::vector<std::int64_t> ids{seriesId};
  const auto found = co_await m_cache.getSeriesByIds(m_accountId, ids);
  co_return !found.empty() && data::HomeActivityAdultFilter::isAdultSeries(found.front());
}

QCoro::Task<std::vector<SeriesListItem>> SeriesRepository::resolveTopSeriesItems(
    std::vector<data::TopContentItem> items) {
  std::vector<SeriesListItem> out;
  if (items.empty()) co_return out;
  std::vector<std::int64_t> ids;
  for (const auto& item : items) ids.push_back(item.streamId);
  std::unordered_map<std::int64_t, SeriesListItem> cached;
  for (auto& s : co_await getCachedSeriesByIds(ids)) cached.emplace(s.seriesId, std::move(s));
  std::set<std::int64_t> taken;
  for (const auto& item : items) {
    if (!taken.insert(item.streamId).second) continue;
    const auto hit = cached.find(item.streamId);
    if (hit != cached.end()) {
      out.push_back(hit->second);
      continue;
    }
    SeriesListItem placeholder;
    placeholder.name = item.name;
    placeholder.seriesId = item.streamId;
    out.push_back(std::move(placeholder));
  }
  co_return out;
}

QCoro::Task<std::vector<SeriesListItem>> SeriesRepository::getFavoriteSeries() {
  co_return co_await m_favorites.getFavorites(m_accountId);
}

QCoro::Task<void> SeriesRepository::toggleFavorite(SeriesListItem series) {
  if (co_await m_favorites.isFavorite(m_accountId, series.seriesId)) {
    co_await m_favorites.removeFavorite(m_accountId, series.seriesId);
  } else {
    co_await m_favorites.addFavorite(m_accountId, series);
  }
}

QCoro::Task<bool> SeriesRepository::hasCachedSeriesCatalog() {
  co_return co_await m_cache.getIndexedSeriesCount(m_accountId) > 0;
}

QCoro::Task<std::optional<data::SeriesInfoResponse>> SeriesRepository::storedInfo(
    std::int64_t seriesId, bool allowStale, bool* episodesUnplaced) {
  const auto stored = co_await m_cache.getSeriesInfo(m_accountId, seriesId, allowStale);
  if (!stored) co_return std::nullopt;
  std::optional<data::SeriesInfoResponse> parsed;
  try {
    parsed = data::SeriesInfoParser::parse(stored->root());
  } catch (const std::exception&) {
    // A stored answer the parser rejects counts as none: it is fetched again.
    co_return std::nullopt;
  }
  if (episodesUnplaced && !data::SeriesInfoParser::firstSeasonWithEpisodes(*parsed)) {
    const auto episodes = stored->root()["episodes"];
    *episodesUnplaced = (episodes.isObject() || episodes.isArray()) && episodes.size() > 0;
  }
  co_return parsed;
}

QCoro::Task<data::SeriesInfoResponse> SeriesRepository::getSeriesInfo(std::int64_t seriesId,
                                                                      bool forceRefresh) {
  if (!forceRefresh) {
    bool unplaced = false;
    auto fresh = co_await storedInfo(seriesId, false, &unplaced);
    if (fresh && !unplaced) co_return std::move(*fresh);
  }
  std::optional<data::XtreamApiException> failure;
  try {
    const auto answer = co_await m_client.getSeriesInfoMap(m_credentials, seriesId);
    support::json::Writer stored;
    stored.value(answer.root());
    co_await m_cache.saveSeriesInfo(m_accountId, seriesId, stored.take());
    co_return data::SeriesInfoParser::parse(answer.root());
  } catch (const data::XtreamApiException& error) {
    failure = error;
  }
  if (auto stale = co_await storedInfo(seriesId, true, nullptr)) co_return std::move(*stale);
  throw *failure;
}

QCoro::Task<std::optional<std::string>> SeriesRepository::getSeriesBackdrop(std::int64_t seriesId) {
  co_return co_await m_cache.getSeriesBackdrop(m_accountId, seriesId);
}

QCoro::Task<std::vector<data::EpisodeContinueEntry>>
SeriesRepository::getContinueWatchingEpisodes() {
  co_return co_await m_progress.getEpisodes(m_accountId);
}

QCoro::Task<std::optional<data::EpisodeContinueEntry>> SeriesRepository::getEpisodeProgress(
    std::int64_t episodeId) {
  co_return co_await m_progress.getEpisodeProgress(m_accountId, episodeId);
}

QCoro::Task<std::optional<data::EpisodeContinueEntry>> SeriesRepository::latestContinueForSeries(
    std::int64_t seriesId) {
  std::optional<data::EpisodeContinueEntry> latest;
  for (const auto& entry : co_await m_progress.getEpisodes(m_accountId)) {
    if (entry.seriesId != seriesId || entry.positionSecs <= 0) continue;
    if (!latest || entry.updatedAt > latest->updatedAt) latest = entry;
  }
  co_return latest;
}

QCoro::Task<void> SeriesRepository::saveEpisodeProgress(data::SeriesEpisode episode,
                                                        std::int64_t positionSecs,
                                                        std::int64_t durationSecs) {
  co_await m_progress.saveEpisodeProgress(m_accountId, durationSecs, positionSecs, episode);
  if (positionSecs > 0) co_await m_recent.recordSeries(m_accountId, episode);
}

QCoro::Task<void> SeriesRepository::recordRecentEpisode(data::SeriesEpisode episode) {
  co_await m_recent.recordSeries(m_accountId, std::move(episode));
}

QCoro::Task<std::vector<data::RecentSeriesEntry>> SeriesRepository::getRecentSeries() {
  auto entries = co_await m_recent.getRecentSeries(m_accountId);
  for (auto& entry : entries) {
    entry.posterUrl = support::text::trimmed(entry.posterUrl);
    if (entry.posterUrl.empty() && entry.seriesId > 0) {
      entry.posterUrl = (co_await m_cache.getSeriesCover(m_accountId, entry.seriesId)).value_or("");
    }
  }
  co_return entries;
}

}  // namespace tarvio::catalogue
