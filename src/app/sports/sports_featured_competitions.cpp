/*
 * Holds the built-in competition lists and puts together the one to display. The two lists are
 * built on first use and handed out by reference, while displayCompetitions returns a list of its
 * own that a caller may change.
 */
#include "sports/sports_featured_competitions.h"

#include "sports/sports_world_cup.h"

namespace tarvio::sports {

namespace {

SportsLeague builtIn(const char* id, const char* name, const char* sport, const char* country) {
  // Fields not named here keep the defaults of SportsLeague.
  return SportsLeague{.id = id, .name = name, .sport = sport, .country = country};
}

}  // namespace

const std::vector<SportsLeague>& SportsFeaturedCompetitions::featured() {
  static const std::vector<SportsLeague> leagues = {
      builtIn("4328", "Premier League", "Soccer", "England"),
      builtIn("4480", "UEFA Champions League", "Soccer", "Europe"),
      builtIn("4335", "La Liga", "Soccer", "Spain"),
      builtIn("4332", "Serie A", "Soccer", "Italy"),
      builtIn("4331", "Bundesliga", "Soccer", "Germany"),
      builtIn("4370", "Formula 1", "Motorsport", "World"),
      builtIn("4443", "UFC", "Fighting", "World"),
      builtIn("4460", "ATP", "Tennis", "World"),
  };
  return leagues;
}

const std::vector<SportsLeague>& SportsFeaturedCompetitions::standings() {
  // A separate list rather than a selection from featured(): it has its own order and a shorter
  // name for league 4480.
  static const std::vector<SportsLeague> leagues = {
      builtIn("4328", "Premier League", "Soccer", "England"),
      builtIn("4335", "La Liga", "Soccer", "Spain"),
      builtIn("4332", "Serie A", "Soccer", "Italy"),
      builtIn("4331", "Bundesliga", "Soccer", "Germany"),
      builtIn("4480", "Champions League", "Soccer", "Europe"),
  };
  return leagues;
}

std::vector<SportsLeague> SportsFeaturedCompetitions::displayCompetitions(
    const support::Clock& clock) {
  if (!SportsWorldCup::isHighlightPeriod(clock)) return featured();
  std::vector<SportsLeague> list{SportsWorldCup::league()};
  // The featured leagues are copied in, leaving the shared list untouched; the World Cup league is
  // already at the front.
  list.insert(list.end(), featured().begin(), featured().end());
  return SportsWorldCup::competitionsFirst(std::move(list), clock);
}

}  // namespace tarvio::sports
