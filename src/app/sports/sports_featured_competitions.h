#pragma once

#include <vector>

#include "sports/sports_league.h"
#include "support/time/clock.h"

namespace tarvio::sports {

// The competitions the hub shows, out of all its data source knows.
class SportsFeaturedCompetitions {
 public:
  // The eight featured leagues in display order.
  static const std::vector<SportsLeague>& featured();
  // The five leagues offered for standings ("Champions League" by its short name).
  static const std::vector<SportsLeague>& standings();
  // The featured leagues; in the World Cup window the World Cup league first.
  static std::vector<SportsLeague> displayCompetitions(
      const support::Clock& clock = support::Clock::system());
};

}  // namespace tarvio::sports
