/*
 * Stores stations per account in two tables: a library whose kind column separates favourites from
 * recent plays, and another table for stations seen with live titles. A write saves both plain
 * columns and the station's full JSON, stamped with the clock. The three list getters share
 * list(), newest first, which rebuilds each station from the JSON or, failing that, from the
 * columns. Changes to favourites let errors reach the caller, while the two record methods log
 * them and finish normally.
 */
#include "radio/local/radio_browser_library_dao.h"

#include "radio/radio_log.h"
#include "support/json/document.h"
#include "support/json/json_error.h"

namespace tarvio::radio {

namespace {

// The SQL in getFavorites() and getRecent() spells these two values out as literals, so a change
// here must be made there too, or rows would be written under a kind that the lists don't read.
constexpr const char* kFavorite = "favorite";
constexpr const char* kRecent = "recent";
// The columns _rowToStation reads, in its order.
constexpr const char* kColumns =
    "stationuuid, url_resolved, name, favicon, tags, countrycode, language, votes, bitrate, "
    "payload_json";

}  // namespace

RadioBrowserLibraryDao::RadioBrowserLibraryDao(data::DatabaseHelper& helper,
                                               const support::Clock& clock)
    : m_helper(helper), m_clock(clock) {}

// Prefers the stored JSON, since it holds the whole station and not just the columns. Text that is
// not JSON, or JSON that is not an object, falls through to the columns, so one damaged payload
// doesn't lose the station or fail the list. The column indexes follow kColumns, so both must
// change together.
std::optional<RadioBrowserStation> RadioBrowserLibraryDao::_rowToStation(
    const support::sqlite::Statement& row) {
  if (const auto payload = row.columnOptionalText(9); payload && !payload->empty()) {
    try {
      const auto doc = support::json::Document::parse(*payload);
      if (doc.root().isObject()) return RadioBrowserStation::fromJson(doc.root());
    } catch (const support::json::JsonError&) {
      // Read from the columns below.
    }
  }
  RadioBrowserStation s;
  s.stationuuid = row.columnOptionalText(0).value_or("");
  const std::string address = row.columnOptionalText(1).value_or("");
  // Without an id or an address the row can't be used as a station; list() skips it.
  if (s.stationuuid.empty() || address.empty()) return std::nullopt;
  // The table has a single address column, filled from playUrl() on writing, so both address
  // fields get the same value.
  s.url = address;
  s.urlResolved = address;
  s.name = row.columnOptionalText(2).value_or("");
  s.favicon = row.columnOptionalText(3).value_or("");
  s.tags = row.columnOptionalText(4).value_or("");
  s.countrycode = row.columnOptionalText(5).value_or("");
  s.language = row.columnOptionalText(6).value_or("");
  s.votes = row.columnOptionalInt(7).value_or(0);
  s.bitrate = row.columnOptionalInt(8).value_or(0);
  s.hasExtendedInfo = true;
  return s;
}

// The SQL must select kColumns and hold two placeholders, the account first and the row limit
// second. The limit counts rows before unusable ones are skipped, so the result can be shorter
// than the limit even when more rows exist.
QCoro::Task<std::vector<RadioBrowserStation>> RadioBrowserLibraryDao::list(std::string sql,
                                                                           std::int64_t accountId,
                                                                           int limit) {
  auto db = co_await m_helper.database();
  auto stmt = db->prepare(sql);
  stmt.bindAll(accountId, limit);
  std::vector<RadioBrowserStation> stations;
  while (stmt.step()) {
    if (auto station = _rowToStation(stmt)) stations.push_back(std::move(*station));
  }
  co_return stations;
}

QCoro::Task<std::vector<RadioBrowserStation>> RadioBrowserLibraryDao::getFavorites(
    std::int64_t accountId) {
  // SQLite treats a negative LIMIT as no limit, so -1 returns every favourite while still using
  // the shared two-placeholder form. The order follows updated_at, so adding a station again moves
  // it to the front.
  return list(std::string("SELECT ") + kColumns +
                  " FROM radio_browser_library WHERE account_id = ? AND kind = 'favorite' "
                  "ORDER BY updated_at DESC LIMIT ?",
              accountId, -1);
}

QCoro::Task<std::vector<RadioBrowserStation>> RadioBrowserLibraryDao::getRecent(
    std::int64_t accountId) {
  return list(std::string("SELECT ") + kColumns +
                  " FROM radio_browser_library WHERE account_id = ? AND kind = 'recent' "
                  "ORDER BY updated_at DESC LIMIT ?",
              accountId, kRecentLimit);
}

QCoro::Task<std::vector<RadioBrowserStation>> RadioBrowserLibraryDao::getIcyObserved(
    std::int64_t accountId) {
  return list(std::string("SELECT ") + kColumns +
                  " FROM radio_browser_icy WHERE account_id = ? ORDER BY updated_at DESC LIMIT ?",
              accountId, kIcyReadLimit);
}

QCoro::Task<bool> RadioBrowserLibraryDao::isFavorite(std::int64_t accountId,
                                                     std::string stationuuid) {
  auto db = co_await m_helper.database();
  auto stmt = db->prepare(
      "SELECT 1 FROM radio_browser_library WHERE account_id = ? AND stationuuid = ? AND kind = ? "
      "LIMIT 1");
  stmt.bindAll(accountId, stationuuid, kFavorite);
  // The query selects a constant, so a row being there is the whole answer and no column is read.
  co_return stmt.step();
}

// The kind is part of what is stored, and the deletes filter on it, so removing a favourite leaves
// the same station's recent entry alone. The time is taken at the write and decides the place in
// both lists.
QCoro::Task<void> RadioBrowserLibraryDao::_upsert(std::int64_t accountId, std::string kind,
                                                  RadioBrowserStation s) {
  auto db = co_await m_helper.database();
  db->execute(
      "INSERT OR REPLACE INTO radio_browser_library (account_id, stationuuid, kind, name, "
      "favicon, url_resolved, countrycode, tags, bitrate, votes, language, payload_json, "
      "updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      accountId, s.stationuuid, kind, s.name, s.favicon, s.playUrl(), s.countrycode, s.tags,
      s.bitrate, s.votes, s.language, s.toJson(), m_clock.nowMs());
}

QCoro::Task<void> RadioBrowserLibraryDao::addFavorite(std::int64_t accountId,
                                                      RadioBrowserStation station) {
  return _upsert(accountId, kFavorite, std::move(station));
}

QCoro::Task<void> RadioBrowserLibraryDao::removeFavorite(std::int64_t accountId,
                                                         std::string stationuuid) {
  auto db = co_await m_helper.database();
  db->execute(
      "DELETE FROM radio_browser_library WHERE account_id = ? AND stationuuid = ? AND kind = ?",
      accountId, stationuuid, kFavorite);
}

QCoro::Task<bool> RadioBrowserLibraryDao::toggleFavorite(std::int64_t accountId,
                                                         RadioBrowserStation station) {
  // Copied before the station is moved into addFavorite(); the check and the removal both need it.
  // The result is the new state: true when the station has just become a favourite.
  const std::string uuid = station.stationuuid;
  if (co_await isFavorite(accountId, uuid)) {
    co_await removeFavorite(accountId, uuid);
    co_return false;
  }
  co_await addFavorite(accountId, std::move(station));
  co_return true;
}

// Saves the play first and trims afterwards, so the new entry, stamped with the current time,
// takes part in the ordering. If trimming fails, the surplus rows remain until a later listen,
// which looks at the account's whole recent list again.
QCoro::Task<void> RadioBrowserLibraryDao::recordListen(std::int64_t accountId,
                                                       RadioBrowserStation station) {
  try {
    std::string kind = kRecent;
    co_await _upsert(accountId, std::move(kind), std::move(station));
    auto db = co_await m_helper.database();
    std::vector<std::string> beyond;
    {
      auto stmt = db->prepare(
          "SELECT stationuuid FROM radio_browser_library WHERE account_id = ? AND kind = ? "
          "ORDER BY updated_at DESC");
      stmt.bindAll(accountId, kRecent);
      int index = 0;
      while (stmt.step()) {
        // The index is compared before it grows: were the limit 3, rows 0, 1 and 2 would stay and
        // row 3 onwards would be collected. The deletes wait until the block has ended the SELECT.
        if (index++ >= kRecentLimit) beyond.push_back(stmt.columnText(0));
      }
    }
    for (const auto& uuid : beyond) {
      db->execute(
          "DELETE FROM radio_browser_library WHERE account_id = ? AND kind = ? AND stationuuid = ?",
          accountId, kRecent, uuid);
    }
  } catch (const std::exception& e) {
    qCInfo(lcRadio) << "a listen was not recorded:" << e.what();
  }
}

// Works like recordListen() but on the table without a kind column, and it trims nothing:
// getIcyObserved() caps the number of rows at reading instead.
QCoro::Task<void> RadioBrowserLibraryDao::recordIcyObserved(std::int64_t accountId,
                                                            RadioBrowserStation s) {
  try {
    auto db = co_await m_helper.database();
    db->execute(
        "INSERT OR REPLACE INTO radio_browser_icy (account_id, stationuuid, name, favicon, "
        "url_resolved, countrycode, tags, bitrate, votes, language, payload_json, updated_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        accountId, s.stationuuid, s.name, s.favicon, s.playUrl(), s.countrycode, s.tags, s.bitrate,
        s.votes, s.language, s.toJson(), m_clock.nowMs());
  } catch (const std::exception& e) {
    qCInfo(lcRadio) << "a live-title sighting was not recorded:" << e.what();
  }
}

}  // namespace tarvio::radio
