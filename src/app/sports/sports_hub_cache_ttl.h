#pragma once

#include <optional>
#include <string>

#include <QDate>

namespace tarvio::sports {

// The keys of the sports cache.
class SportsHubCacheTtl {
 public:
  static constexpr const char* kCompetitions = "competitions";
  static constexpr const char* kLiveScores = "live_scores";
  static constexpr const char* kPing = "__ping__";

  // "standings:" + league id, and ":" + season when one is given (an empty
  // season counts as none).
  static std::string standings(const std::string& leagueId,
                               const std::optional<std::string>& season = std::nullopt);
  // "program_today:" + the local day as YYYY-MM-DD.
  static std::string programTodayDay(const QDate& day);
};

}  // namespace tarvio::sports
