#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QDateTime>

#include "sports/sports_event.h"
#include "sports/sports_league.h"
#include "support/time/clock.h"

namespace tarvio::sports {

// The 2026 World Cup: its league, and the window in which it stands first in every list and its
// finished matches stay on the live tab. Operations that depend on the window take the clock.
class SportsWorldCup {
 public:
  static constexpr const char* kLeagueId = "4429";
  static constexpr const char* kSeason = "2026";

  static const SportsLeague& league();
  // 1 March 2026 00:00:00 and 31 July 2026 23:59:59, local time; both ends are inside.
  static QDateTime highlightStart();
  static QDateTime highlightEnd();

  static bool isHighlightPeriod(const support::Clock& clock = support::Clock::system());
  // The id "4429"; else a name holding "world cup" and also "2026" or "fifa" (any case).
  static bool isWorldCupLeague(const std::optional<std::string>& leagueId,
                               std::string_view leagueName = {});
  static bool isWorldCupEvent(const SportsEvent& event);

  // In the window: the entries of id "4429" (or the World Cup league when there is none), then
  // every other entry, each in its order. Outside it: the list as given.
  static std::vector<SportsLeague> competitionsFirst(
      std::vector<SportsLeague> list, const support::Clock& clock = support::Clock::system());
  // The leagues offered for standings, the World Cup first in the window.
  static std::vector<SportsLeague> standingsLeagues(
      const support::Clock& clock = support::Clock::system());
  // 0 for a World Cup event, 1 otherwise.
  static int sortKey(const SportsEvent& event);
  // In the window: World Cup events first, then by time when both have one, else by league name.
  // Outside it: the list as given.
  static std::vector<SportsEvent> sortEventsFirst(
      std::vector<SportsEvent> events, const support::Clock& clock = support::Clock::system());
  // The order of sortEventsFirst: true when `a` goes before `b`.
  static bool eventsFirstBefore(const SportsEvent& a, const SportsEvent& b);
};

}  // namespace tarvio::sports
