/*
 * Builds the cache keys that depend on a league, season or day.
 */
#include "sports/sports_hub_cache_ttl.h"

namespace tarvio::sports {

std::string SportsHubCacheTtl::standings(const std::string& leagueId,
                                         const std::optional<std::string>& season) {
  std::string key = "standings:" + leagueId;
  // League "4328" with season "2024-2025" gives "standings:4328:2024-2025"; without a season the
  // key ends after the league.
  if (season && !season->empty()) key += ":" + *season;
  return key;
}

std::string SportsHubCacheTtl::programTodayDay(const QDate& day) {
  return "program_today:" + day.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
}

}  // namespace tarvio::sports
