#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sports/sports_event.h"

namespace tarvio::sports {

// How strongly a guide title names an event, weakest first.
enum class EpgMatchLevel { none, genericSport, competition, bothTeams };

// The grade of one guide title against one event.
struct EpgValidationResult {
  int confidence = 0;  // 0..100
  EpgMatchLevel level = EpgMatchLevel::none;
  int teamHits = 0;  // 0..2
  bool competitionHit = false;
  bool isRejected = false;  // no evidence, or another sport's programme

  static EpgValidationResult rejected() { return {.isRejected = true}; }
  bool operator==(const EpgValidationResult&) const = default;
};

// Reads a programme title against a match: both teams, the competition, one team, a generic
// sport word, or nothing; titles of other sports are rejected for football. Pure.
class SportHubEpgMatching {
 public:
  static EpgValidationResult epgValidatedSportsMatching(std::string_view title,
                                                        const SportsEvent& event);

  // The words a title may name the team by, three characters or more, in order of first
  // addition. An empty name gives none.
  static std::vector<std::string> _teamSearchTokens(std::string_view team);
  static bool _anyTokenIn(const std::vector<std::string>& tokens, std::string_view title);
  // `title` is normalised already.
  static bool _competitionHit(const SportsEvent& event, std::string_view title);
  static bool _leagueMatchesAlias(std::string_view league, std::string_view key);
  static bool _containsUnrelatedSport(std::string_view title, const SportsEvent& event);
};

}  // namespace tarvio::sports
