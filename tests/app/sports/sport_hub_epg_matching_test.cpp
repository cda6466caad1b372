/*
 * Pins how a guide title is graded against one sports event, and checks the helpers that turn a
 * team name into search tokens and compare a league with an alias. A grade holds a score, a level,
 * how many teams were found and whether the competition was named. A title that gives too little
 * evidence is rejected, as are those here that name golf, tennis or motor racing for a football
 * match.
 */
#include "sports/sport_hub_epg_matching.h"

#include <string>

#include <gtest/gtest.h>

using namespace tarvio::sports;
using Level = EpgMatchLevel;

namespace {

// leagueId is set only from a non-null pointer, because building a string from null is undefined.
// Empty names are still stored, which is how the nameless event is made.
SportsEvent match(const char* home, const char* away, const char* league,
                  const char* sport = "Soccer", const char* leagueId = nullptr) {
  SportsEvent e{.id = "1", .sport = sport, .league = league, .homeTeam = home, .awayTeam = away};
  if (leagueId) e.leagueId = leagueId;
  return e;
}

}  // namespace

TEST(SportHubEpgMatching, Grades) {
  const SportsEvent derby = match("Rapid", "FCSB", "SuperLiga");
  const SportsEvent city = match("Manchester City", "Arsenal", "Premier League");
  const SportsEvent worldCup = match("Brazil", "Morocco", "FIFA World Cup", "Soccer", "4429");
  const SportsEvent balkans = match("Romania", "Serbia", "Friendlies");
  const SportsEvent croatia = match("Croatia", "Japan", "Friendlies");
  const SportsEvent nameless = match("", "", "");
  const SportsEvent basketball = match("Lakers", "Celtics", "NBA", "Basketball");
  const SportsEvent tennis = match("Halep", "Williams", "ATP Masters", "Tennis");
  struct Case {
    const char* title;
    const SportsEvent* event;
    EpgValidationResult expected;
  };
  const auto rejected = EpgValidationResult::rejected();
  // Both teams give 95, or 100 with the competition; the competition alone gives 82, with one team
  // 78; one team alone 62; a generic sport phrase 58. Teams also match through aliases and other
  // spellings: Steaua counts for FCSB, Maroc for Morocco and România for Romania.
  const Case cases[] = {
      {"", &derby, rejected},
      {"  --- !!! ", &derby, rejected},
      {"Rapid - Steaua (Superliga)", &derby, {100, Level::bothTeams, 2, true, false}},
      {"Rapid - Steaua", &derby, {95, Level::bothTeams, 2, false, false}},
      {"EPL: Man City live", &city, {78, Level::competition, 1, true, false}},
      {"Premier League Review", &city, {82, Level::competition, 0, true, false}},
      {"Live: tennis ATP Finals", &city, rejected},
      {"Fotbal direct", &city, {58, Level::genericSport, 0, false, false}},
      {"Fotbal direct", &basketball, rejected},
      {"Brazilia - Maroc | World Cup", &worldCup, {100, Level::bothTeams, 2, true, false}},
      {"Studio: Arsenal", &city, {62, Level::genericSport, 1, false, false}},
      {"România - Serbia", &balkans, {95, Level::bothTeams, 2, false, false}},
      {"CROAȚIA vs Japonia", &croatia, {95, Level::bothTeams, 2, false, false}},
      {"Fotbal direct", &nameless, {58, Level::genericSport, 0, false, false}},
      {"Studio Fotbal", &nameless, rejected},
      {"Golf: The Open", &derby, rejected},
      {"NFL Sunday", &derby, rejected},
      {"Wimbledon highlights", &derby, rejected},
      {"Grand Prix de Monaco", &derby, rejected},
      {"UFC Fight Night", &derby, rejected},
      {"Snooker live", &derby, {58, Level::genericSport, 0, false, false}},
      {"ATP Masters: Halep", &tennis, {78, Level::competition, 1, true, false}},
      {"Sport direct", &tennis, rejected},  // generic words count only for football
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(SportHubEpgMatching::epgValidatedSportsMatching(c.title, *c.event), c.expected);
  }
}

// The whole folded name comes first, then its separate words, then known aliases. Man City gives
// "man city", "man", "city" and "manchester city"; single letters are dropped, so A C Milan adds
// just "milan".
TEST(SportHubEpgMatching, TeamSearchTokens) {
  using Tokens = std::vector<std::string>;
  EXPECT_EQ(SportHubEpgMatching::_teamSearchTokens("FCSB"),
            (Tokens{"fcsb", "steaua", "fc steaua", "steaua bucuresti"}));
  EXPECT_EQ(SportHubEpgMatching::_teamSearchTokens("Man City"),
            (Tokens{"man city", "man", "city", "manchester city"}));
  EXPECT_EQ(SportHubEpgMatching::_teamSearchTokens("România"), (Tokens{"romania"}));
  EXPECT_EQ(SportHubEpgMatching::_teamSearchTokens("A C Milan"), (Tokens{"a c milan", "milan"}));
  // Nothing but symbols must give no token, since an empty one would be found in any title.
  EXPECT_EQ(SportHubEpgMatching::_teamSearchTokens(" ?? "), Tokens{});
  EXPECT_TRUE(SportHubEpgMatching::_leagueMatchesAlias("romania liga 1", "superliga"));
  EXPECT_TRUE(SportHubEpgMatching::_leagueMatchesAlias("uefa conference", "conference league"));
  EXPECT_FALSE(SportHubEpgMatching::_leagueMatchesAlias("serie a", "la liga"));
}

TEST(SportHubEpgMatching, LongAndOddTitlesEndQuickly) {
  const SportsEvent derby = match("Rapid", "FCSB", "SuperLiga");
  const std::string longTitle(10'000, 'x');
  const std::string controls(10'000, '\x01');
  EXPECT_TRUE(SportHubEpgMatching::epgValidatedSportsMatching(longTitle, derby).isRejected);
  EXPECT_TRUE(SportHubEpgMatching::epgValidatedSportsMatching(controls, derby).isRejected);
  // Symbols by the thousand on both sides do not hide the names; steaua stands for FCSB.
  const std::string both = std::string(5'000, '#') + " rapid steaua " + std::string(5'000, '#');
  EXPECT_EQ(SportHubEpgMatching::epgValidatedSportsMatching(both, derby).level, Level::bothTeams);
}
