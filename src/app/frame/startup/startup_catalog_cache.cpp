/*
 * Makes sure that a signed-in account has its catalogue stored locally, and fetches it when it
 * doesn't. ensureOnDevice leaves at once if isOnDevice finds every part stored. Otherwise it goes
 * step by step: category counts, a few live categories, the first movies and series, a reload of
 * the category providers, and last StartupBrowseRestore. The steps before that restore each have
 * their own limit, and the first one to fail or run out ends the chain, with a log line instead of
 * an exception for the caller.
 */
#include "frame/startup/startup_catalog_cache.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include <QCoro/QCoroTask>

#include "frame/catalogue/live_providers.h"
#include "frame/catalogue/navigation_memory.h"
#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/common/frame_log.h"
#include "frame/session/auth_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/startup/startup_browse_restore.h"
#include "frame/startup/startup_providers.h"
#include "support/coro/all_of.h"
#include "support/coro/holding.h"
#include "support/coro/with_timeout.h"
#include "support/errors/timeout_error.h"
#include "support/log/redact.h"

namespace tarvio::frame {

namespace {

using catalogue::LiveRepository;
using catalogue::SeriesRepository;
using catalogue::VodRepository;

bool signedIn(support::state::ProviderContainer& c) {
  return c.read(authProvider).status == AuthStatus::authenticated;
}

// Fetches through the repository and drops the answer; the call is made for what the repository
// keeps. Taking the pointer by value keeps the repository alive while the coroutine waits. If the
// cached list lacks the kAllId category, nothing is fetched.
QCoro::Task<void> firstMoviePage(std::shared_ptr<VodRepository> movies) {
  const auto categories = co_await movies->getCategoriesFromCache();
  const auto all = std::find_if(categories.begin(), categories.end(), [](const auto& category) {
    return category.categoryId == VodRepository::kAllId;
  });
  if (all == categories.end()) co_return;
  co_await movies->getMoviesPage(all->categoryId, all->categoryName);
}

QCoro::Task<void> firstSeriesList(std::shared_ptr<SeriesRepository> series) {
  const auto categories = co_await series->getCategoriesFromCache();
  // Takes the first category that is neither virtual nor refused by the restore rule, the same
  // test that the browse restore uses for the panel's own.
  const auto first = std::find_if(categories.begin(), categories.end(), [](const auto& category) {
    return !category.isVirtual && isSeriesBrowseRestoreCategoryId(category.categoryId);
  });
  if (first == categories.end()) co_return;
  co_await series->getSeriesForCategory(first->categoryId, first->categoryName);
}

QString elapsedText(const support::Clock& clock, std::int64_t startMs) {
  return QString::number(clock.nowMs() - startMs) + QStringLiteral("ms");
}

}  // namespace

// Without a sign-in or a live repository the answer is false. A missing movie or series repository
// isn't held against the result: with live alone, the live answer decides.
QCoro::Task<bool> StartupCatalogCache::isOnDevice(support::state::ProviderContainer& c) {
  if (!signedIn(c)) co_return false;
  auto live = c.read(liveRepositoryProvider);
  if (!live) co_return false;
  auto movies = c.read(vodRepositoryProvider);
  auto series = c.read(seriesRepositoryProvider);
  // Asked together.
  auto liveCached = live->hasCachedStreamCatalog();
  std::optional<QCoro::Task<bool>> moviesCached;
  std::optional<QCoro::Task<bool>> seriesCached;
  if (movies) moviesCached.emplace(movies->hasCachedMovieCatalog());
  if (series) seriesCached.emplace(series->hasCachedSeriesCatalog());
  bool stored = co_await std::move(liveCached);
  // The co_await stands to the left of && so that the query is waited for even when stored is
  // already false; the other way round, the short circuit would leave it running.
  if (moviesCached) stored = (co_await std::move(*moviesCached)) && stored;
  if (seriesCached) stored = (co_await std::move(*seriesCached)) && stored;
  co_return stored;
}

std::vector<std::string> StartupCatalogCache::liveCategoriesToPreload(
    const std::vector<data::LiveCategory>& categories,
    const std::optional<std::string>& remembered) {
  // The memory is not kept per account: a remembered id counts only when this account lists it.
  if (remembered && isLiveBrowseRestoreCategoryId(*remembered) &&
      std::any_of(categories.begin(), categories.end(),
                  [&](const auto& category) { return category.categoryId == *remembered; })) {
    // A valid remembered category is loaded alone, without filling up to kLivePreload.
    return {*remembered};
  }
  std::vector<std::string> ids;
  for (const auto& category : categories) {
    // Only accepted ids count towards the limit. If it were 2, a list of one virtual category
    // followed by "5", "7" and "9" would give "5" and "7". The result may be shorter than the
    // limit, or empty.
    if (static_cast<int>(ids.size()) == kLivePreload) break;
    if (category.isVirtual || !isLiveBrowseRestoreCategoryId(category.categoryId)) continue;
    ids.push_back(category.categoryId);
  }
  return ids;
}

// The timeout covers only the counting step; the later steps have fixed limits of their own, so
// the whole call can take longer than the value passed in.
QCoro::Task<void> StartupCatalogCache::ensureOnDevice(support::state::ProviderContainer& c,
                                                      std::chrono::milliseconds timeout) {
  if (!signedIn(c)) co_return;
  auto live = c.read(liveRepositoryProvider);
  if (!live) co_return;
  auto checking = isOnDevice(c);
  if (co_await std::move(checking)) co_return;

  const support::Clock& clock = *c.read(clockProvider);
  const auto start = clock.nowMs();
  auto movies = c.read(vodRepositoryProvider);
  auto series = c.read(seriesRepositoryProvider);
  try {
    std::vector<QCoro::Task<void>> counts;
    // A fetch the time-out leaves behind holds its repository until its answer is stored.
    counts.push_back(support::holding(live, live->refreshAllCategoryCounts()));
    if (movies) counts.push_back(support::holding(movies, movies->refreshAllCategoryCounts()));
    if (series) counts.push_back(support::holding(series, series->refreshAllCategoryCounts()));
    // The refreshes started when they were pushed, so they share this one limit instead of getting
    // one each.
    auto countsDone = support::withTimeout(support::allOf(std::move(counts)), timeout);
    co_await std::move(countsDone);

    // Read only once the counts are done, so that the preload is chosen from the list as it stands
    // after the refresh.
    auto listedTask = live->getCategoriesFromCache();
    const auto listed = co_await std::move(listedTask);
    const auto ids =
        liveCategoriesToPreload(listed, c.read(navigationMemoryProvider).lastLiveCategoryId);
    // With no category to load, the network call is skipped and the movie and series pages still
    // follow.
    if (!ids.empty()) {
      auto warming = support::withTimeout(
          support::holding(live, live->warmCategoriesFromNetwork(ids)), kLiveLimit);
      co_await std::move(warming);
    }

    std::vector<QCoro::Task<void>> firstPages;
    if (movies) firstPages.push_back(firstMoviePage(movies));
    if (series) firstPages.push_back(firstSeriesList(series));
    auto pagesDone = support::withTimeout(support::allOf(std::move(firstPages)), kFirstPagesLimit);
    co_await std::move(pagesDone);

    // Must come before the restore, which takes its categories from these providers and leaves a
    // list untouched while they are empty.
    std::vector<QCoro::Task<void>> reloads;
    reloads.push_back(c.notifier(liveCategoriesProvider).load(true));
    reloads.push_back(c.notifier(vodCategoriesProvider).load(true));
    reloads.push_back(c.notifier(seriesCategoriesProvider).load(true));
    auto reloading = support::withTimeout(support::allOf(std::move(reloads)), kReloadLimit);
    co_await std::move(reloading);

    auto restoring = StartupBrowseRestore::apply(c);
    co_await std::move(restoring);

    qCInfo(lcStartupCatalogCache).noquote()
        << QStringLiteral("catalog_persisted ") + elapsedText(clock, start);
  } catch (const support::TimeoutError&) {
    // Any of the limits above can lead here. The steps after it are skipped, including the browse
    // restore, while the finished ones aren't undone.
    qCWarning(lcStartupCatalogCache).noquote()
        << QStringLiteral("catalog_persist timeout ") + elapsedText(clock, start);
  } catch (const std::exception& error) {
    // Other failures end the same way, with a redacted message, so the caller can't tell from the
    // call alone whether the catalogue was stored; isOnDevice answers that.
    qCWarning(lcStartupCatalogCache).noquote()
        << QStringLiteral("catalog_persist error: ") +
               QString::fromStdString(support::log::redact(error.what()));
  }
}

}  // namespace tarvio::frame
