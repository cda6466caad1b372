#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QDateTime>

#include "sports/sports_event.h"
#include "support/time/clock.h"

namespace tarvio::sports {

// The events of one competition within one hour.
struct SportsProgramLeagueGroup {
  std::vector<SportsEvent> events{};
};

// The competitions of one hour of the day.
struct SportsProgramHourGroup {
  std::vector<SportsProgramLeagueGroup> leagueGroups{};
};

// Groups today's programme by kick-off hour, then by competition; World Cup events first.
class SportsProgramGrouper {
 public:
  static std::vector<SportsProgramHourGroup> group(
      const std::vector<SportsEvent>& events,
      const support::Clock& clock = support::Clock::system());

  // World Cup first; then by timestamp, timed before untimed; untimed by time text, then league.
  static bool _compareEvents(const SportsEvent& a, const SportsEvent& b);
  // "HH:00" of the local kick-off hour, else of the time text's first piece; "—" without either.
  static std::string _hourLabel(const SportsEvent& event);
  // The viewer's wall-clock time of an instant.
  static QDateTime localClock(std::int64_t timestampMs);
  // The text left-padded with "0" to two characters.
  static std::string _padTwo(const std::string& text);
};

}  // namespace tarvio::sports
