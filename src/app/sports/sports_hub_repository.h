#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "panel/user_agent_service.h"
#include "sports/sports_event.h"
#include "sports/sports_hub_cache_service.h"
#include "sports/sports_league.h"
#include "sports/sports_standing_row.h"
#include "sports/the_sports_db_premium_client.h"
#include "support/time/clock.h"

namespace tarvio::sports {

// The hub's four tabs' data, read from the sports cache: a fresh row, else a stale one, else the
// tab's idle value (the built-in competitions, an empty list). Never goes to the network. A
// forced refresh reads nothing and gives the idle values. Errors of the cache (a broken payload,
// a failed open) reach the caller. Made when the hub opens and dropped when it closes; UI thread
// only. The User-Agent service, the helper, the clock and the diagnostics recorder (none: nothing
// is recorded) must outlive it, and it must outlive its reads (the providers hold it by shared
// pointer).
class SportsHubRepository {
 public:
  SportsHubRepository(panel::UserAgentService& userAgent, SportsHubDatabaseHelper& helper,
                      const support::Clock& clock = support::Clock::system(),
                      SportsHubDiagnostics* diagnostics = nullptr);

  // The built-in competitions with the cached badges, posters and the like merged in by id.
  QCoro::Task<std::vector<SportsLeague>> featuredCompetitions(bool forceRefresh = false);
  // Today's (local) events in the cache's order.
  QCoro::Task<std::vector<SportsEvent>> programToday(bool forceRefresh = false);
  // The running matches (and in the World Cup window its finished ones), earliest first.
  QCoro::Task<std::vector<SportsEvent>> liveNow(bool forceRefresh = false);
  QCoro::Task<std::vector<SportsStandingRow>> standings(
      std::string leagueId, bool forceRefresh = false,
      std::optional<std::string> season = std::nullopt);
  // Opens the database early.
  QCoro::Task<void> warmCacheLayer();

  // The live tab's order: timed events first, earliest first; untimed ones by league name.
  static bool _compareEvents(const SportsEvent& a, const SportsEvent& b);
  // The live tab's filter and order over a list read from the cache. Pure: safe on any thread.
  static std::vector<SportsEvent> liveFilter(std::vector<SportsEvent> events, bool worldCupWindow);
  // Live lists at least this long are filtered and sorted on a worker thread.
  static constexpr std::size_t kWorkerFilterEvents = 1000;

  const TheSportsDbPremiumClient& client() const { return m_client; }

 private:
  // Today's programme, or with no day the live scores: fresh, else stale, else empty.
  QCoro::Task<std::vector<SportsEvent>> cachedEvents(std::optional<QDate> day, bool forceRefresh);

  TheSportsDbPremiumClient m_client;
  SportsHubCacheService m_cache;
  const support::Clock& m_clock;
  SportsHubDiagnostics* m_diagnostics;
};

}  // namespace tarvio::sports
