#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/local/database_helper.h"
#include "radio/records/radio_browser_station.h"
#include "support/sqlite/statement.h"
#include "support/time/clock.h"

namespace tarvio::radio {

// Each account's radio library: favourite stations (uncapped), the 30 most recently played and
// the stations on which a live title was seen (radio_browser_library, radio_browser_icy). Rows
// keep a few columns and the station's whole JSON; a row whose JSON cannot be read is read from
// its columns. Database errors reach the caller, but for recordListen and recordIcyObserved.
class RadioBrowserLibraryDao {
 public:
  static constexpr int kRecentLimit = 30;
  static constexpr int kIcyReadLimit = 80;

  explicit RadioBrowserLibraryDao(data::DatabaseHelper& helper,
                                  const support::Clock& clock = support::Clock::system());

  QCoro::Task<std::vector<RadioBrowserStation>> getFavorites(std::int64_t accountId);
  QCoro::Task<std::vector<RadioBrowserStation>> getRecent(std::int64_t accountId);
  QCoro::Task<std::vector<RadioBrowserStation>> getIcyObserved(std::int64_t accountId);
  QCoro::Task<bool> isFavorite(std::int64_t accountId, std::string stationuuid);
  QCoro::Task<void> addFavorite(std::int64_t accountId, RadioBrowserStation station);
  QCoro::Task<void> removeFavorite(std::int64_t accountId, std::string stationuuid);
  // True when the station is now a favourite.
  QCoro::Task<bool> toggleFavorite(std::int64_t accountId, RadioBrowserStation station);
  // Never fail: a listen or sighting that cannot be stored is not recorded.
  QCoro::Task<void> recordListen(std::int64_t accountId, RadioBrowserStation station);
  QCoro::Task<void> recordIcyObserved(std::int64_t accountId, RadioBrowserStation station);

  // The station of a row: its JSON, else its columns; none without a uuid or address.
  static std::optional<RadioBrowserStation> _rowToStation(const support::sqlite::Statement& row);

 private:
  QCoro::Task<void> _upsert(std::int64_t accountId, std::string kind, RadioBrowserStation station);
  QCoro::Task<std::vector<RadioBrowserStation>> list(std::string sql, std::int64_t accountId,
                                                     int limit);

  data::DatabaseHelper& m_helper;  // borrowed
  const support::Clock& m_clock;
};

}  // namespace tarvio::radio
