/*
 * Fills the category lists, home lists and guide data after sign-in, in a fast half that moves the
 * start-up progress and a background half that reports none of its own. warm waits for the fast
 * half and then leaves the background half running, while warmBackground waits for that half
 * alone. Both work on a container that may end during any wait, so they share a weak life token
 * and check it after waiting, before the container is used again. In the background half the
 * category lists are loaded first, because the later steps choose from them.
 */
#include "frame/startup/startup_content_warmup.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <set>
#include <utility>

#include <QCoro/QCoroTask>

#include <QTimer>

#include "catalogue/home_metadata_enrichment_service.h"
#include "frame/catalogue/live_providers.h"
#include "frame/catalogue/navigation_memory.h"
#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/common/frame_log.h"
#include "frame/common/service_providers.h"
#include "frame/device/android_tv_detector.h"
#include "frame/device/device_info_providers.h"
#include "frame/device/fire_tv_detector.h"
#include "frame/guide/epg_providers.h"
#include "frame/home/home_last_activity_providers.h"
#include "frame/home/home_trending_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/startup/startup_browse_restore.h"
#include "frame/startup/startup_catalog_cache.h"
#include "frame/startup/startup_providers.h"
#include "support/coro/all_of.h"
#include "support/coro/holding.h"
#include "support/coro/wakeup.h"
#include "support/coro/with_timeout.h"
#include "support/errors/timeout_error.h"
#include "support/log/redact.h"

namespace tarvio::frame {

// Read from the container where a wait or time-out is needed, so the steps below hold no durations
// of their own.
const support::state::Provider<ContentWarmupLimits> contentWarmupLimitsProvider(
    "contentWarmupLimitsProvider", [](support::state::Ref&) { return ContentWarmupLimits{}; });

namespace {

using support::state::ProviderContainer;
// Lives as long as its container: the background half's waits end when it goes, so no step is
// left waiting behind a container that ended.
class WarmupLife {
 public:
  // Copying is ruled out because the destructor wakes the waits: a copy going out of scope would
  // cut them short while the container still lives.
  WarmupLife() = default;
  WarmupLife(const WarmupLife&) = delete;
  WarmupLife& operator=(const WarmupLife&) = delete;
  // By the time this runs the last shared owner is gone, so weak references to this object have
  // already expired. A step woken from here therefore sees life.expired() and stops before it
  // reads the container.
  ~WarmupLife() {
    for (const auto& wait : m_waits) {
      if (auto wakeup = wait.lock()) wakeup->notify();
    }
  }
  // Drops the waits that have finished before adding the new one, so the list stays as short as
  // the number of pauses still open instead of growing with each turn taken.
  void add(const std::shared_ptr<support::Wakeup>& wakeup) {
    std::erase_if(m_waits, [](const auto& wait) { return wait.expired(); });
    m_waits.push_back(wakeup);
  }

 private:
  // Weak, because each pause owns its own wakeup; a finished pause must not be kept alive from
  // here.
  std::vector<std::weak_ptr<support::Wakeup>> m_waits;
};
using Life = std::weak_ptr<WarmupLife>;

// The container is meant to hold the lasting strong reference. Steps keep a Life, which is weak; a
// step that stored the shared pointer across a wait would keep the object alive and delay the
// wake-up it exists for.
const support::state::Provider<std::shared_ptr<WarmupLife>> warmupLifeProvider(
    "warmupLifeProvider", [](support::state::Ref&) { return std::make_shared<WarmupLife>(); });

// Ends early when the container goes (check the life after it).
QCoro::Task<void> pause(Life life, std::chrono::milliseconds wait) {
  // With the container already gone there is nobody left to end the wait early, so this returns at
  // once without starting a timer.
  auto owner = life.lock();
  if (!owner) co_return;
  auto wakeup = std::make_shared<support::Wakeup>();
  owner->add(wakeup);
  // Must come before the wait. A strong reference kept in this coroutine would stop the destructor
  // from running, and the pause would last its full time after the container ended.
  owner.reset();
  QTimer timer;
  timer.setSingleShot(true);
  // The timer and the life object notify the same wakeup, so whichever comes first resumes the
  // pause. The timer is local to the coroutine and goes with it, so it cannot fire after an early
  // end.
  QObject::connect(&timer, &QTimer::timeout, [wakeup] { wakeup->notify(); });
  timer.start(wait);
  co_await *wakeup;
}

// One turn of the event loop between two steps of the fast half, whose cache reads run on the
// UI thread; false when the container went meanwhile. A zero wait would not do: under the GLib
// loop a due zero timer lets no other timer (a frame, an animation) run first.
QCoro::Task<bool> nextTurn(Life life) {
  auto pausing = pause(life, std::chrono::milliseconds(1));
  co_await std::move(pausing);
  co_return !life.expired();
}

// Looks at the status alone; a step that also needs the session or an account id has to check for
// it separately.
bool signedIn(ProviderContainer& c) {
  return c.read(authProvider).status == AuthStatus::authenticated;
}

// Keeps the clock by address, so the clock must outlive every copy. A copy keeps the original
// start time, which lets the background half go on counting from the start of warm, and assigning
// a new one restarts a phase.
class Stopwatch {
 public:
  explicit Stopwatch(const support::Clock& clock) : m_clock(&clock), m_start(clock.nowMs()) {}
  std::int64_t elapsedMs() const { return m_clock->nowMs() - m_start; }

 private:
  const support::Clock* m_clock;
  std::int64_t m_start;
};

// The whole warm-up's own line reads its stopwatch once: two readings may differ by a tick.
void logPhase(const char* phase, const Stopwatch& watch, const Stopwatch& total) {
  const std::int64_t totalMs = total.elapsedMs();
  // Compares addresses, so only passing the very same object twice gives equal numbers. With the
  // total started at 0 ms and a phase at 300 ms, a call at 450 ms logs 150ms (total 450ms).
  const std::int64_t phaseMs = &watch == &total ? totalMs : watch.elapsedMs();
  qCInfo(lcStartupWarmup).noquote() << QStringLiteral("%1 %2ms (total %3ms)")
                                           .arg(QString::fromLatin1(phase))
                                           .arg(phaseMs)
                                           .arg(totalMs);
}

// Error text reaches the log through here, so that it is redacted first; a new catch block should
// do the same rather than log what() directly.
QString errorText(const std::exception& error) {
  return QString::fromStdString(support::log::redact(error.what()));
}

// A future provider's first value, as a step of a grouped wait.
template <class P>
QCoro::Task<void> settled(ProviderContainer& c, const P& provider) {
  // The value itself is dropped: the wait is there to get the provider to its first value, and a
  // failure passes on to whoever awaits this step.
  auto value = c.future(provider);
  co_await std::move(value);
}

// Waits for the tasks together; a time-out is left to the caller.
QCoro::Task<void> together(std::vector<QCoro::Task<void>> tasks, std::chrono::milliseconds limit) {
  // One limit covers the whole group, not each task: three loads under a limit of 10 seconds get
  // 10 seconds together, not 30.
  auto all = support::allOf(std::move(tasks));
  auto limited = support::withTimeout(std::move(all), limit);
  co_await std::move(limited);
}

// Grouped waits whose time-out the background half ignores.
QCoro::Task<void> togetherIgnoringTimeout(std::vector<QCoro::Task<void>> tasks,
                                          std::chrono::milliseconds limit) {
  // Only the time-out is swallowed. Any other failure of a task passes through and, in the
  // background half, ends the remaining steps in runBackground.
  try {
    auto waiting = together(std::move(tasks), limit);
    co_await std::move(waiting);
  } catch (const support::TimeoutError&) {
  }
}

// A QCoro task starts running when it is created, so all three loads are under way before the
// caller waits for the group.
std::vector<QCoro::Task<void>> loadCategories(ProviderContainer& c, bool force) {
  std::vector<QCoro::Task<void>> loads;
  loads.push_back(c.notifier(liveCategoriesProvider).load(force));
  loads.push_back(c.notifier(vodCategoriesProvider).load(force));
  loads.push_back(c.notifier(seriesCategoriesProvider).load(force));
  return loads;
}

// Loads only the lists that are still empty after hydration. With 40 live categories cached and no
// movie or series categories, two loads start and the live list is left as it is.
QCoro::Task<void> ensureCategoriesLoaded(ProviderContainer& c) {
  std::vector<QCoro::Task<void>> loads;
  if (c.read(liveCategoriesProvider).categories.empty()) {
    loads.push_back(c.notifier(liveCategoriesProvider).load());
  }
  if (c.read(vodCategoriesProvider).categories.empty()) {
    loads.push_back(c.notifier(vodCategoriesProvider).load());
  }
  if (c.read(seriesCategoriesProvider).categories.empty()) {
    loads.push_back(c.notifier(seriesCategoriesProvider).load());
  }
  if (loads.empty()) co_return;
  // A time-out is not fatal here: start-up goes on with whatever lists are filled by then.
  try {
    auto loading = together(std::move(loads), c.read(contentWarmupLimitsProvider).fastCategories);
    co_await std::move(loading);
  } catch (const support::TimeoutError&) {
    qCWarning(lcStartupWarmup).noquote() << QStringLiteral("categories_network timeout");
  }
}

QCoro::Task<void> warmHomeFromCache(ProviderContainer& c, Life life) {
  // Holds functions rather than tasks because a task begins as soon as it is created; building a
  // list of tasks would start all the cache reads in one go and defeat the spacing below.
  const std::vector<std::function<QCoro::Task<void>()>> starts{
      [&c] { return c.notifier(recentlyAddedMoviesProvider).warmFromCache(); },
      [&c] { return c.notifier(recentlyAddedSeriesProvider).warmFromCache(); },
      [&c] { return c.notifier(homeLastActivityCosmicProvider).warmFromCache(); },
      [&c] { return settled(c, recentChannelsProvider); },
      [&c] { return settled(c, homeTrendingLiveRanksProvider); },
      [&c] { return settled(c, homeTrendingLiveStreamsProvider); },
  };
  // The steps still wait together, but each starts a turn of the event loop after the one
  // before: their cache reads would otherwise run back to back as one stretch.
  std::vector<QCoro::Task<void>> steps;
  for (const auto& start : starts) {
    // The first step needs no turn before it, since warmFast has just taken one. Six steps
    // therefore take five turns.
    if (!steps.empty()) {
      auto turning = nextTurn(life);
      // Leaves the loop instead of returning, so the steps already started are still awaited below
      // and no further one is started on a container that has ended.
      if (!co_await std::move(turning)) break;
    }
    steps.push_back(start());
  }
  auto all = support::allOf(std::move(steps));
  co_await std::move(all);
}

// Follows the first store of the catalogue. The two recently added lists are awaited through their
// futures here, where warmHomeFromCache calls warmFromCache on them, and the group has a limit so
// that a slow list cannot hold up the start.
QCoro::Task<void> warmFirstRunHomeLists(ProviderContainer& c, Life life) {
  std::vector<QCoro::Task<void>> steps;
  steps.push_back(settled(c, recentlyAddedMoviesProvider));
  steps.push_back(settled(c, recentlyAddedSeriesProvider));
  steps.push_back(c.notifier(homeLastActivityCosmicProvider).warmFromCache());
  try {
    auto waiting =
        together(std::move(steps), c.read(contentWarmupLimitsProvider).firstRunHomeLists);
    co_await std::move(waiting);
  } catch (const support::TimeoutError&) {
    qCWarning(lcStartupWarmup).noquote() << QStringLiteral("first_run_home timeout");
  }
  // Progress moves on after a time-out as well; only the end of the container prevents it, because
  // reporting needs the container.
  if (life.expired()) co_return;
  reportStartupProgress(c, StartupBootStage::loadingSeries, 0.72);
}

// Takes total by reference, which holds because warm awaits this call and keeps the stopwatch in
// its own frame. The container is a plain reference too, so each wait is followed by a life check
// before c is used again; a new step needs the same check.
QCoro::Task<void> warmFast(ProviderContainer& c, Life life, const Stopwatch& total) {
  const support::Clock& clock = *c.read(clockProvider);
  reportStartupMilestone(c, 1);
  // Asked before the restore, which may itself store a first category.
  auto checking = StartupCatalogCache::isOnDevice(c);
  const bool stored = co_await std::move(checking);
  if (life.expired()) co_return;
  Stopwatch phase(clock);
  {
    // The three lists are read from the cache together first, so that ensureCategoriesLoaded sees
    // which of them are really empty and loads only those.
    std::vector<QCoro::Task<void>> hydrations;
    hydrations.push_back(c.notifier(liveCategoriesProvider).hydrateFromCache());
    hydrations.push_back(c.notifier(vodCategoriesProvider).hydrateFromCache());
    hydrations.push_back(c.notifier(seriesCategoriesProvider).hydrateFromCache());
    auto hydrating = support::allOf(std::move(hydrations));
    co_await std::move(hydrating);
  }
  auto beforeCategories = nextTurn(life);
  if (!co_await std::move(beforeCategories)) co_return;
  auto ensuring = ensureCategoriesLoaded(c);
  co_await std::move(ensuring);
  if (life.expired()) co_return;
  logPhase("categories_cache", phase, total);
  reportStartupMilestone(c, 3);
  auto beforeRestore = nextTurn(life);
  if (!co_await std::move(beforeRestore)) co_return;

  phase = Stopwatch(clock);
  // A failed restore costs only the restore: it is logged, and the home lists are still warmed.
  try {
    auto restoring = StartupBrowseRestore::apply(c);
    co_await std::move(restoring);
  } catch (const std::exception& error) {
    qCWarning(lcStartupWarmup).noquote()
        << QStringLiteral("browse_restore error: ") + errorText(error);
  }
  if (life.expired()) co_return;
  logPhase("browse_restore", phase, total);
  reportStartupMilestone(c, 4);
  auto beforeHome = nextTurn(life);
  if (!co_await std::move(beforeHome)) co_return;

  try {
    // Uses the answer taken before the restore. Asking again here could find the single category
    // the restore stored and mistake a first run for a filled device.
    if (stored) {
      auto warming = warmHomeFromCache(c, life);
      co_await std::move(warming);
    } else if (!life.expired()) {
      // A first run on this device for this account: the bar keeps its place, the stage moves.
      reportStartupProgress(c, StartupBootStage::loadingLive, 0.32);
      auto storing =
          StartupCatalogCache::ensureOnDevice(c, c.read(contentWarmupLimitsProvider).firstRunStore);
      co_await std::move(storing);
      if (life.expired()) co_return;
      // ensureOnDevice swallows its own failures and time-outs, so the bar reaches this point even
      // when little or nothing was stored.
      reportStartupProgress(c, StartupBootStage::loadingMovies, 0.58);
      auto lists = warmFirstRunHomeLists(c, life);
      co_await std::move(lists);
    }
  } catch (const std::exception& error) {
    qCWarning(lcStartupWarmup).noquote()
        << QStringLiteral("home_cache_warm error: ") + errorText(error);
  }
  // Errors caught in the home step lead here as well, so the content is still marked ready and the
  // start is not held back by a home list that could not be warmed.
  if (life.expired()) co_return;
  reportStartupMilestone(c, 5);
  markContentCacheReady(c);
  logPhase("total_startup", total, total);
}

// Reads what the device providers hold at this moment without waiting for them; isTvBox asks the
// detectors themselves and waits for the answer.
bool tvClass(ProviderContainer& c) {
  return deviceFlag(c.read(isFireTvDeviceProvider)) ||
         deviceFlag(c.read(isAndroidTvDeviceProvider));
}

// Waits, then runs only while the same session is still signed in.
QCoro::Task<bool> stillSignedInAfter(ProviderContainer& c, Life life,
                                     std::chrono::milliseconds wait) {
  auto pausing = pause(life, wait);
  co_await std::move(pausing);
  // The order of the two tests matters: signedIn reads the container, which must not be touched
  // once the life has expired.
  co_return !life.expired() && signedIn(c);
}

// Started by backgroundSteps without being awaited, so it deals with its own time-outs and
// failures and checks the sign-in again after its wait.
QCoro::Task<void> prefetchMovieGenresForHome(ProviderContainer& c, Life life) {
  if (!signedIn(c) || !c.read(vodRepositoryProvider)) co_return;
  const bool tv = tvClass(c);
  const auto limits = c.read(contentWarmupLimitsProvider);
  auto waiting =
      stillSignedInAfter(c, life, tv ? limits.genrePrefetchWaitTv : limits.genrePrefetchWait);
  if (!co_await std::move(waiting)) co_return;
  // Read again after the wait, since the repository may have been replaced or removed meanwhile.
  // The new pointer is then held for as long as the prefetch runs, even past its time-out.
  auto movies = c.read(vodRepositoryProvider);
  if (!movies) co_return;
  try {
    auto prefetch = movies->prefetchMovieGenresForHomeBrowse(
        tv ? StartupContentWarmup::kGenreBatchTv : StartupContentWarmup::kGenreBatch);
    auto prefetching =
        support::withTimeout(support::holding(movies, std::move(prefetch)),
                             tv ? limits.genrePrefetchLimitTv : limits.genrePrefetchLimit);
    const int count = co_await std::move(prefetching);
    // With nothing fetched there is nothing new to show, so the genre browse is refreshed only for
    // a count of 1 or more.
    if (life.expired() || count <= 0) co_return;
    qCInfo(lcStartupWarmup).noquote()
        << QStringLiteral("prefetched vod genres for home: %1 movies").arg(count);
    auto refreshing = c.notifier(homeGenreBrowseProvider).refreshFromNetwork();
    co_await std::move(refreshing);
  } catch (const support::TimeoutError&) {
    qCWarning(lcStartupWarmup).noquote()
        << QStringLiteral("vod genre prefetch timed out (partial cache may exist)");
  } catch (const std::exception& error) {
    qCWarning(lcStartupWarmup).noquote()
        << QStringLiteral("vod genre prefetch failed: ") + errorText(error);
  }
}

// Runs beside the genre prefetch, also without being awaited. It needs a session as well as the
// signed-in status, and takes the account id only after the wait, so the work is done for the
// account current at that time.
QCoro::Task<void> enrichMetadataForHome(ProviderContainer& c, Life life) {
  if (!signedIn(c) || !c.read(authProvider).session) co_return;
  const bool tv = tvClass(c);
  const auto limits = c.read(contentWarmupLimitsProvider);
  auto waiting = stillSignedInAfter(c, life, tv ? limits.enrichmentWaitTv : limits.enrichmentWait);
  if (!co_await std::move(waiting)) co_return;
  const auto account = accountIdOf(c.read(authProvider));
  if (!account) co_return;
  try {
    // Shared so that holding can keep the service alive with its running task: when the time-out
    // ends this function's wait, the enrichment may still be using it.
    auto service = std::make_shared<catalogue::HomeMetadataEnrichmentService>(
        *account, *c.read(databaseHelperProvider));
    auto enrich = tv ? service->enrichForHomeBrowse(true, 30, 800)
                     : service->enrichForHomeBrowse(true, 120, 2000);
    auto enriching = support::withTimeout(support::holding(service, std::move(enrich)),
                                          tv ? limits.enrichmentLimitTv : limits.enrichmentLimit);
    const int count = co_await std::move(enriching);
    if (life.expired() || count <= 0) co_return;
    qCInfo(lcStartupWarmup).noquote()
        << QStringLiteral("enriched TMDB metadata for home: %1 items").arg(count);
    auto refreshing = c.notifier(homeGenreBrowseProvider).refreshFromNetwork();
    co_await std::move(refreshing);
  } catch (const support::TimeoutError&) {
    qCWarning(lcStartupWarmup).noquote()
        << QStringLiteral("metadata enrichment timed out (partial cache OK)");
  } catch (const std::exception& error) {
    qCWarning(lcStartupWarmup).noquote()
        << QStringLiteral("metadata enrichment failed: ") + errorText(error);
  }
}

template <class CategoriesProvider>
bool listed(ProviderContainer& c, const CategoriesProvider& provider,
            const std::optional<std::string>& id) {
  // No selection counts as not listed, which lets callers pass an optional id straight in.
  if (!id) return false;
  const auto& categories = c.read(provider).categories;
  return std::any_of(categories.begin(), categories.end(),
                     [&](const auto& category) { return category.categoryId == *id; });
}

// The list's selected category, refreshed while the category list still holds it.
QCoro::Task<void> refreshVisibleBrowseLists(ProviderContainer& c, Life life) {
  // Each list is checked just before its own refresh, not all three up front, because the
  // selection or the categories may change while an earlier refresh is awaited.
  if (listed(c, liveCategoriesProvider, c.read(liveStreamsProvider).selectedCategoryId)) {
    auto refreshing = c.notifier(liveStreamsProvider).refreshCategory();
    co_await std::move(refreshing);
    if (life.expired()) co_return;
  }
  if (listed(c, vodCategoriesProvider, c.read(vodMoviesProvider).selectedCategoryId)) {
    auto refreshing = c.notifier(vodMoviesProvider).refreshCategory();
    co_await std::move(refreshing);
    if (life.expired()) co_return;
  }
  if (listed(c, seriesCategoriesProvider, c.read(seriesListProvider).selectedCategoryId)) {
    auto refreshing = c.notifier(seriesListProvider).refreshCategory();
    co_await std::move(refreshing);
  }
}

// The recent channels (when loaded), then the first channels of the live list; each once.
std::vector<data::LiveStream> channelsForGuide(ProviderContainer& c, bool withLiveList) {
  // With recent channels 7 and 3 and a live list starting 3, 5, 7, 9, the result is 7, 3, 5, 9 as
  // long as the live limit is at least 4. The order matters because callers cut the list from the
  // end, so recent channels are kept first.
  std::vector<data::LiveStream> channels;
  std::set<std::int64_t> seen;
  const auto add = [&](const data::LiveStream& stream) {
    if (seen.insert(stream.streamId).second) channels.push_back(stream);
  };
  // Recent channels that have not loaded yet are left out rather than waited for.
  const auto recent = c.read(recentChannelsProvider);
  if (recent.hasValue()) {
    for (const auto& stream : *recent.value()) add(stream);
  }
  if (withLiveList) {
    const auto& live = c.read(liveStreamsProvider).streams;
    // Limits how many live rows are looked at, not how many are added: a row already among the
    // recent channels still uses up one place.
    const auto count = std::min(live.size(), StartupContentWarmup::kChannelsFromLiveList);
    for (std::size_t i = 0; i < count; ++i) add(live[i]);
  }
  return channels;
}

std::vector<data::LiveStream> firstOf(std::vector<data::LiveStream> channels, std::size_t n) {
  // Only ever shortens; resizing a list with fewer than n channels would pad it with empty ones.
  if (channels.size() > n) channels.resize(n);
  return channels;
}

// Either way the whole account's guide cache gets hydrated; the decision is whether the background
// half waits for it. When deferred, only a few recent channels are awaited.
QCoro::Task<void> preloadGuide(ProviderContainer& c, Life life, const Stopwatch& total) {
  Stopwatch phase(*c.read(clockProvider));
  try {
    auto pausing = pause(life, c.read(contentWarmupLimitsProvider).guideDelay);
    co_await std::move(pausing);
    if (life.expired()) co_return;
    auto deciding = StartupContentWarmup::shouldDeferSplashEpgHydrate(c);
    const bool defer = co_await std::move(deciding);
    if (life.expired()) co_return;
    if (defer) {
      auto first =
          firstOf(channelsForGuide(c, false), StartupContentWarmup::kDeferredGuideChannels);
      if (!first.empty()) {
        auto hydrating = c.notifier(channelEpgProvider).hydrateForStreams(std::move(first));
        co_await std::move(hydrating);
        if (life.expired()) co_return;
      }
      // Not awaited, so the steps after the guide preload can go on while the full hydration runs.
      c.notifier(channelEpgProvider).hydrateEntireAccountCache();
    } else {
      auto hydrating = c.notifier(channelEpgProvider).hydrateEntireAccountCache();
      co_await std::move(hydrating);
    }
  } catch (...) {
    // The guide preload never stops the warm-up.
  }
  if (life.expired()) co_return;
  logPhase("epg_preload", phase, total);
}

QCoro::Task<bool> isTvBox(std::chrono::milliseconds limit) {
  try {
    // Both checks are created before either is awaited, so their limits can overlap instead of
    // adding up.
    auto fire = support::withTimeout(FireTvDetector::isFireTv(), limit);
    auto tv = support::withTimeout(AndroidTvDetector::isAndroidTv(), limit);
    const bool isFire = co_await std::move(fire);
    const bool isTv = co_await std::move(tv);
    co_return isFire || isTv;
  } catch (...) {
    co_return false;  // a slow or failed check counts as no TV box
  }
}

// Life and stopwatch are taken by value because warm does not wait for this half and its frame is
// gone while the steps run.
QCoro::Task<void> backgroundSteps(ProviderContainer& c, Life life, Stopwatch total) {
  if (!signedIn(c)) co_return;
  const auto limits = c.read(contentWarmupLimitsProvider);
  auto checking = StartupCatalogCache::isOnDevice(c);
  const bool stored = co_await std::move(checking);
  if (life.expired()) co_return;
  // Left running on its own: it handles its failures itself, and the category loads below need not
  // wait for a whole first store.
  if (!stored) StartupCatalogCache::ensureOnDevice(c);

  auto loading = togetherIgnoringTimeout(loadCategories(c, false), limits.backgroundCategories);
  co_await std::move(loading);
  if (life.expired()) co_return;

  // Comes after the category loads because it picks its ids from the lists they fill; a load that
  // timed out may leave it with an empty list.
  auto warming = StartupContentWarmup::warmSessionCategories(c);
  co_await std::move(warming);
  if (life.expired()) co_return;

  auto restoring = StartupBrowseRestore::apply(c);
  co_await std::move(restoring);
  if (life.expired()) co_return;

  // Each refresh holds its repository: the time-out, or the container's end, may leave it behind.
  std::vector<QCoro::Task<void>> counts;
  // A repository that is not available is skipped, and the counts of the others are still
  // refreshed.
  if (auto live = c.read(liveRepositoryProvider))
    counts.push_back(support::holding(live, live->refreshAllCategoryCounts()));
  if (auto movies = c.read(vodRepositoryProvider)) {
    counts.push_back(support::holding(movies, movies->refreshAllCategoryCounts()));
  }
  if (auto series = c.read(seriesRepositoryProvider)) {
    counts.push_back(support::holding(series, series->refreshAllCategoryCounts()));
  }
  auto counting = togetherIgnoringTimeout(std::move(counts), limits.backgroundCounts);
  co_await std::move(counting);
  if (life.expired()) co_return;

  // These two wait before they start their work, so they are set going here and the reload does
  // not wait for them.
  prefetchMovieGenresForHome(c, life);
  enrichMetadataForHome(c, life);

  auto reloading = togetherIgnoringTimeout(loadCategories(c, true), limits.forcedReload);
  co_await std::move(reloading);
  if (life.expired()) co_return;

  // Placed after the forced reload so that a selected category is looked up in the reloaded lists,
  // and one no longer listed is not refreshed.
  refreshVisibleBrowseLists(c, life);

  auto guide = preloadGuide(c, life, total);
  co_await std::move(guide);
  if (life.expired()) co_return;

  auto boxCheck = isTvBox(limits.deviceCheck);
  const bool tvBox = co_await std::move(boxCheck);
  if (life.expired()) co_return;

  // Built only now, so that it can include live channels and recent channels that arrived during
  // the steps above.
  auto channels = channelsForGuide(c, true);
  if (channels.empty()) co_return;
  auto& epg = c.notifier(channelEpgProvider);
  // A TV box gets hydration alone, for its own number of channels; other devices also call
  // loadForStreams. The list is copied for the first call and moved into the second, so the two
  // must keep this order.
  if (tvBox) {
    epg.hydrateForStreams(firstOf(std::move(channels), StartupContentWarmup::kTvBoxGuideChannels));
  } else {
    auto first = firstOf(std::move(channels), StartupContentWarmup::kGuideChannels);
    epg.hydrateForStreams(first);
    epg.loadForStreams(std::move(first));
  }
}

// Nothing reports a failure of the background half to the user.
QCoro::Task<void> runBackground(ProviderContainer& c, Life life, Stopwatch total) {
  // warm drops this task, so an exception leaving it would reach nobody; it is caught here and
  // logged at debug level.
  try {
    auto steps = backgroundSteps(c, life, total);
    co_await std::move(steps);
  } catch (const std::exception& error) {
    qCDebug(lcStartupWarmup).noquote() << QStringLiteral("background ended: ") + errorText(error);
  }
}

// Loads the categories one after the other; a failing or unlisted one is skipped.
template <class Repository, class Category, class Load>
QCoro::Task<void> loadEach(std::shared_ptr<Repository> repository, std::vector<Category> categories,
                           std::vector<std::string> ids, Load load, Life life) {
  // The ids set the order, not the category list. For ids 9 and 4 and a list of 4 and 7, id 9 is
  // skipped and 4 is loaded.
  for (const auto& id : ids) {
    const auto it =
        std::find_if(categories.begin(), categories.end(),
                     [&](const Category& category) { return category.categoryId == id; });
    if (it == categories.end()) continue;
    try {
      auto loading = load(repository, *it);
      co_await std::move(loading);
    } catch (...) {
    }
    if (life.expired()) co_return;
  }
}

// The shared pointer sits in this coroutine's frame, so the repository lives until the call has
// finished. The kAllId entry is asked for as a page instead of as a category.
QCoro::Task<void> loadMovieCategory(std::shared_ptr<catalogue::VodRepository> movies,
                                    data::VodCategory category) {
  if (category.categoryId == catalogue::VodRepository::kAllId) {
    co_await movies->getMoviesPage(category.categoryId, category.categoryName);
  } else {
    co_await movies->getMoviesForCategory(category.categoryId, category.categoryName);
  }
}

QCoro::Task<void> loadSeriesCategory(std::shared_ptr<catalogue::SeriesRepository> series,
                                     data::SeriesCategory category) {
  co_await series->getSeriesForCategory(category.categoryId, category.categoryName);
}

}  // namespace

// Signed out, it returns before any milestone is reported. A finished task means the fast half is
// over, not that the background steps are.
QCoro::Task<void> StartupContentWarmup::warm(ProviderContainer& c) {
  if (!signedIn(c)) co_return;
  const Life life = c.read(warmupLifeProvider);
  const Stopwatch total(*c.read(clockProvider));
  reportStartupMilestone(c, 0);
  auto fast = warmFast(c, life, total);
  co_await std::move(fast);
  if (life.expired()) co_return;
  runBackground(c, life, total);
}

QCoro::Task<void> StartupContentWarmup::warmBackground(ProviderContainer& c) {
  const Life life = c.read(warmupLifeProvider);
  // Starts its own stopwatch, so the total in the guide's log line counts from this call rather
  // than from an earlier warm.
  auto running = runBackground(c, life, Stopwatch(*c.read(clockProvider)));
  co_await std::move(running);
}

// Goes through live, movies and series in turn, so they do not compete for the network. The
// navigation memory is copied once at the start; a category opened during the waits does not
// change which ones are picked.
QCoro::Task<void> StartupContentWarmup::warmSessionCategories(ProviderContainer& c) {
  const Life life = c.read(warmupLifeProvider);
  const auto memory = c.read(navigationMemoryProvider);
  if (auto live = c.read(liveRepositoryProvider)) {
    // The memory is not kept per account: the remembered id counts only when listed here.
    const auto& categories = c.read(liveCategoriesProvider).categories;
    const auto remembered = listed(c, liveCategoriesProvider, memory.lastLiveCategoryId)
                                ? memory.lastLiveCategoryId
                                : std::nullopt;
    auto ids =
        categoriesToWarm(categories, remembered, &isLiveBrowseRestoreCategoryId, kLiveCategories);
    // Live ids go to the repository in one call under one limit, unlike movies and series, which
    // loadEach takes one by one without a limit. A time-out here just moves on to the movies.
    if (!ids.empty()) {
      try {
        auto warming = support::withTimeout(
            support::holding(live, live->warmCategoriesFromNetwork(std::move(ids))),
            c.read(contentWarmupLimitsProvider).rememberedLive);
        co_await std::move(warming);
      } catch (const support::TimeoutError&) {
      }
      if (life.expired()) co_return;
    }
  }
  if (auto movies = c.read(vodRepositoryProvider)) {
    // A copy, since it is moved into loadEach and used across waits. The ids have to be worked out
    // before that move. The remembered id is not checked against the list here, but loadEach skips
    // any id it does not find.
    auto categories = c.read(vodCategoriesProvider).categories;
    auto ids = categoriesToWarm(categories, memory.lastVodMovieCategoryId,
                                &isVodBrowseRestoreCategoryId, kMovieCategories);
    auto loading =
        loadEach(movies, std::move(categories), std::move(ids), &loadMovieCategory, life);
    co_await std::move(loading);
    if (life.expired()) co_return;
  }
  if (auto series = c.read(seriesRepositoryProvider)) {
    auto categories = c.read(seriesCategoriesProvider).categories;
    auto ids = categoriesToWarm(categories, memory.lastSeriesCategoryId,
                                &isSeriesBrowseRestoreCategoryId, kSeriesCategories);
    auto loading =
        loadEach(series, std::move(categories), std::move(ids), &loadSeriesCategory, life);
    co_await std::move(loading);
  }
}

// True when either TV flag is set, and also when both are known to be false. Only while a flag is
// still open does the phone check decide: with Fire TV known false and Android TV still loading,
// the answer is whatever isAndroidPhoneProvider gives.
QCoro::Task<bool> StartupContentWarmup::shouldDeferSplashEpgHydrate(ProviderContainer& c) {
  const auto fire = c.read(isFireTvDeviceProvider);
  const auto tv = c.read(isAndroidTvDeviceProvider);
  if (deviceFlag(fire) || deviceFlag(tv)) co_return true;
  // A flag that is loading or has no value is not a no; treating it as one would settle the answer
  // before the device is known.
  const auto knownFalse = [](const support::state::AsyncValue<bool>& flag) {
    return !flag.isLoading() && flag.hasValue() && !*flag.value();
  };
  if (knownFalse(fire) && knownFalse(tv)) co_return true;
  // If the phone check fails the answer is false, so preloadGuide waits for the full hydration.
  try {
    auto phone = c.future(isAndroidPhoneProvider);
    co_return co_await std::move(phone);
  } catch (...) {
    co_return false;
  }
}

}  // namespace tarvio::frame
