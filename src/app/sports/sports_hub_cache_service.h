#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QCoro/QCoroTask>

#include <QDate>

#include "sports/sports_event.h"
#include "sports/sports_hub_cache_dao.h"
#include "sports/sports_league.h"
#include "sports/sports_standing_row.h"
#include "support/time/clock.h"

namespace tarvio::sports {

class SportsHubDiagnostics;

// The typed reads of the sports cache. Each owner makes its own service; all share the one
// database. A read gives none for a missing row, a row that is not fresh when stale rows are not
// allowed, or a payload that is not a JSON array; an empty array gives an empty list. A payload
// that is not JSON (JsonParseError) or holds a record of the wrong kind (JsonTypeError) fails the
// read. UI thread only; the helper and the clock must outlive it, and it must outlive its reads.
class SportsHubCacheService {
 public:
  // Payloads at least this long are decoded on a worker thread.
  static constexpr std::size_t kWorkerDecodeBytes = 16 * 1024;

  // `diagnostics` (none: nothing is recorded) must outlive it.
  explicit SportsHubCacheService(SportsHubDatabaseHelper& helper,
                                 const support::Clock& clock = support::Clock::system(),
                                 SportsHubDiagnostics* diagnostics = nullptr);

  bool isReady() const { return m_ready; }
  // Opens the database by reading "__ping__" once; a failed read leaves the service not ready.
  QCoro::Task<void> ensureReady();

  QCoro::Task<std::optional<std::vector<SportsLeague>>> getCompetitions(bool allowStale = true);
  QCoro::Task<std::optional<std::vector<SportsEvent>>> getProgramToday(QDate day,
                                                                       bool allowStale = true);
  QCoro::Task<std::optional<std::vector<SportsEvent>>> getLiveScores(bool allowStale = true);
  QCoro::Task<std::optional<std::vector<SportsStandingRow>>> getStandings(
      std::string leagueId, std::optional<std::string> season, bool allowStale = true);

  // The records of a payload: none when it is not an array; items that are not objects are
  // skipped. Pure: safe on any thread. A record of the wrong kind throws JsonTypeError naming
  // its position in the array.
  static std::optional<std::vector<SportsEvent>> decodeEvents(std::string payload);
  static std::optional<std::vector<SportsLeague>> decodeLeagues(std::string payload);
  static std::optional<std::vector<SportsStandingRow>> decodeStandings(std::string payload);

 private:
  template <class Record>
  QCoro::Task<std::optional<std::vector<Record>>> read(std::string key, bool allowStale);

  SportsHubCacheDao m_dao;
  const support::Clock& m_clock;
  bool m_ready = false;
};

}  // namespace tarvio::sports
