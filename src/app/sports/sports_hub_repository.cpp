/*
 * Answers the hub's tabs from the cache alone in two phases: a read that accepts only fresh rows,
 * then one that accepts stale ones, with the idle value if both find nothing. liveNow and
 * programToday share cachedEvents and differ in the day they pass; featuredCompetitions and
 * standings run the two phases themselves. Apart from standings without a league id, each read
 * first awaits the cache's ensureReady, even when forced, so a cache that fails to open fails a
 * forced refresh too. A cached list that is found but empty counts as found and ends the search.
 */
#include "sports/sports_hub_repository.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QElapsedTimer>

#include "sports/sports_featured_competitions.h"
#include "sports/sports_hub_cache_ttl.h"
#include "sports/sports_hub_diagnostics.h"
#include "sports/sports_sorting.h"
#include "sports/sports_world_cup.h"
#include "support/coro/off_loop.h"

namespace tarvio::sports {

SportsHubRepository::SportsHubRepository(panel::UserAgentService& userAgent,
                                         SportsHubDatabaseHelper& helper,
                                         const support::Clock& clock,
                                         SportsHubDiagnostics* diagnostics)
    : m_client(userAgent, diagnostics),
      m_cache(helper, clock, diagnostics),
      m_clock(clock),
      m_diagnostics(diagnostics) {
  if (m_diagnostics) m_diagnostics->onRepositoryInit();
}

QCoro::Task<void> SportsHubRepository::warmCacheLayer() { co_await m_cache.ensureReady(); }

QCoro::Task<std::vector<SportsLeague>> SportsHubRepository::featuredCompetitions(
    bool forceRefresh) {
  std::vector<SportsLeague> builtIn = SportsFeaturedCompetitions::displayCompetitions(m_clock);
  co_await m_cache.ensureReady();
  // A forced load gives the built-in list as it is, without the cached badges and posters.
  if (forceRefresh) co_return builtIn;
  auto cached = co_await m_cache.getCompetitions(false);
  if (!cached) cached = co_await m_cache.getCompetitions(true);
  if (!cached || cached->empty()) co_return builtIn;

  if (m_diagnostics) m_diagnostics->onCacheHit(SportsHubCacheTtl::kCompetitions, 0, true);
  // If an id occurs twice in the cached list, the later entry wins.
  std::map<std::string, SportsLeague> byId;
  for (auto& league : *cached) byId.insert_or_assign(league.id, std::move(league));
  std::vector<SportsLeague> merged;
  merged.reserve(builtIn.size());
  // Walking the built-in list keeps its order and length: built-in A, B with cached B, C gives A,
  // B, where B may carry cached pictures and C is dropped.
  for (const auto& base : builtIn) {
    const auto it = byId.find(base.id);
    if (it == byId.end()) {
      merged.push_back(base);
      continue;
    }
    const SportsLeague& found = it->second;
    // Id, name and sport stay the built-in ones. A cached value replaces one of the other fields
    // only where it is set, so a sparse cached row cannot blank a built-in badge.
    merged.push_back(SportsLeague{
        .id = base.id,
        .name = base.name,
        .sport = base.sport,
        .badge = found.badge ? found.badge : base.badge,
        .poster = found.poster ? found.poster : base.poster,
        .banner = found.banner ? found.banner : base.banner,
        .country = found.country ? found.country : base.country,
        .currentSeason = found.currentSeason ? found.currentSeason : base.currentSeason,
    });
  }
  co_return merged;
}

// A strict weak order, as sorting requires: of two events with equal timestamps neither comes
// first. Times 200, none (league B), 100, none (league A) sort to 100, 200, A, B.
bool SportsHubRepository::_compareEvents(const SportsEvent& a, const SportsEvent& b) {
  if (a.timestamp && b.timestamp) return *a.timestamp < *b.timestamp;
  if (a.timestamp) return true;
  if (b.timestamp) return false;
  return a.league < b.league;
}

std::vector<SportsEvent> SportsHubRepository::liveFilter(std::vector<SportsEvent> events,
                                                         bool worldCupWindow) {
  // A match that is neither live nor finished is dropped in every case; a finished one stays only
  // inside the window and only if it belongs to the World Cup.
  std::erase_if(events, [worldCupWindow](const SportsEvent& event) {
    if (event.isLive()) return false;
    return !(worldCupWindow && event.isFinished() && SportsWorldCup::isWorldCupEvent(event));
  });
  stableSortByPosition(events, _compareEvents);
  return events;
}

QCoro::Task<std::vector<SportsEvent>> SportsHubRepository::cachedEvents(std::optional<QDate> day,
                                                                        bool forceRefresh) {
  QElapsedTimer stopwatch;
  stopwatch.start();
  co_await m_cache.ensureReady();
  // The key only labels the diagnostics; the reads below take the day itself.
  const std::string key =
      day ? SportsHubCacheTtl::programTodayDay(*day) : SportsHubCacheTtl::kLiveScores;
  if (forceRefresh) co_return std::vector<SportsEvent>{};
  // Fresh only, then stale allowed. Named, not a brace list: GCC 12 mishandles temporaries
  // that live across a co_await.
  const bool phases[] = {false, true};
  for (const bool allowStale : phases) {
    std::optional<std::vector<SportsEvent>> events;
    if (day) {
      events = co_await m_cache.getProgramToday(*day, allowStale);
    } else {
      events = co_await m_cache.getLiveScores(allowStale);
    }
    if (!events) continue;
    if (m_diagnostics) m_diagnostics->onCacheHit(key, stopwatch.elapsed(), !allowStale);
    // The programme goes out as cached: the live filter below would remove the matches that have
    // not begun.
    if (day) co_return std::move(*events);
    // Worked out before the split, so the worker gets a plain bool and does not read the clock.
    const bool worldCupWindow = SportsWorldCup::isHighlightPeriod(m_clock);
    // 999 events are filtered right here, 1000 go to the worker.
    if (events->size() < kWorkerFilterEvents)
      co_return liveFilter(std::move(*events), worldCupWindow);
    // A long list is filtered and sorted off the UI loop.
    auto filtering = support::offLoop([list = std::move(*events), worldCupWindow]() mutable {
      // The lambda owns the list and does not capture this, so the worker uses no member of the
      // repository.
      return liveFilter(std::move(list), worldCupWindow);
    });
    co_return co_await std::move(filtering);
  }
  co_return std::vector<SportsEvent>{};
}

QCoro::Task<std::vector<SportsEvent>> SportsHubRepository::programToday(bool forceRefresh) {
  // The day is fixed before the first suspension, so a read that runs past midnight asks for the
  // same day in both phases.
  const QDate today = QDateTime::fromMSecsSinceEpoch(m_clock.nowMs()).date();
  co_return co_await cachedEvents(today, forceRefresh);
}

QCoro::Task<std::vector<SportsEvent>> SportsHubRepository::liveNow(bool forceRefresh) {
  co_return co_await cachedEvents(std::nullopt, forceRefresh);
}

QCoro::Task<std::vector<SportsStandingRow>> SportsHubRepository::standings(
    std::string leagueId, bool forceRefresh, std::optional<std::string> season) {
  // Without a league id there is no table to look up, so the cache is not even opened.
  if (leagueId.empty()) co_return std::vector<SportsStandingRow>{};
  QElapsedTimer stopwatch;
  stopwatch.start();
  co_await m_cache.ensureReady();
  const std::string key = SportsHubCacheTtl::standings(leagueId, season);
  if (forceRefresh) co_return std::vector<SportsStandingRow>{};
  if (auto fresh = co_await m_cache.getStandings(leagueId, season, false)) {
    if (m_diagnostics) m_diagnostics->onCacheHit(key, stopwatch.elapsed(), true);
    co_return std::move(*fresh);
  }
  // A stale table is shown but not counted as a hit.
  auto stale = co_await m_cache.getStandings(leagueId, season, true);
  co_return stale ? std::move(*stale) : std::vector<SportsStandingRow>{};
}

}  // namespace tarvio::sports
