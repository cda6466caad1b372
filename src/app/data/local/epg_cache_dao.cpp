/*
 * Keeps one guide row per account and channel, stamped with the clock's time when written. Reads
 * measure that stamp against two separate ages: past the serving age a row counts as missing,
 * while past the refresh age it is merely reported as due. Both save paths end in the same batch
 * write, and the JSON form and the row checks come from the shared guide row helpers.
 */
#include "data/local/epg_cache_dao.h"

#include <string>
#include <variant>

#include "data/local/epg_cache_rows.h"
#include "support/sqlite/transaction.h"

namespace tarvio::data {

namespace {

constexpr const char* kTable = "cache_epg_short";

}  // namespace

EpgCacheDao::EpgCacheDao(DatabaseHelper& helper, const support::Clock& clock, std::int64_t maxAgeMs,
                         std::int64_t refreshAfterMs)
    : m_helper(helper), m_clock(clock), m_maxAgeMs(maxAgeMs), m_refreshAfterMs(refreshAfterMs) {}

QCoro::Task<std::optional<std::vector<EpgEntry>>> EpgCacheDao::getListings(std::int64_t accountId,
                                                                           std::int64_t streamId) {
  auto db = co_await m_helper.database();
  // The column order matters: readFreshGuideRow takes the JSON from column 0 and the stamp from
  // column 1.
  auto stmt = db->prepare(
      "SELECT listings_json, fetched_at FROM cache_epg_short WHERE account_id = ? AND stream_id = "
      "? "
      "LIMIT 1");
  stmt.bindAll(accountId, streamId);
  co_return readFreshGuideRow(stmt, m_clock.nowMs(), m_maxAgeMs, &decodeEpgListingsObject, kTable,
                              std::to_string(streamId));
}

QCoro::Task<void> EpgCacheDao::saveListings(std::int64_t accountId, std::int64_t streamId,
                                            std::vector<EpgEntry> entries) {
  ChannelListings one;
  one.emplace_back(streamId, std::move(entries));
  co_await saveListingsOfChannels(accountId, std::move(one));
}

QCoro::Task<void> EpgCacheDao::saveListingsOfChannels(std::int64_t accountId,
                                                      ChannelListings listings) {
  // Returning here avoids taking the write lock for nothing.
  if (listings.empty()) co_return;
  auto db = co_await m_helper.database();
  // Read once, so all rows of the batch share one stamp and grow old together.
  const std::int64_t now = m_clock.nowMs();
  support::sqlite::Transaction transaction(*db, support::sqlite::TransactionKind::immediate);
  auto insert = db->prepare(
      "INSERT OR REPLACE INTO cache_epg_short (account_id, stream_id, listings_json, fetched_at) "
      "VALUES (?, ?, ?, ?)");
  for (const auto& [streamId, entries] : listings) {
    // SQLite refuses new bindings on a statement that has been stepped and not reset, so the reset
    // must come before bindAll.
    insert.reset();
    insert.bindAll(accountId, streamId, encodeEpgListingsObject(entries), now);
    insert.run();
  }
  transaction.commit();
}

QCoro::Task<bool> EpgCacheDao::needsRefresh(std::int64_t accountId, std::int64_t streamId) {
  auto db = co_await m_helper.database();
  const auto fetchedAt = db->queryValue(
      "SELECT fetched_at FROM cache_epg_short WHERE account_id = ? AND stream_id = ? LIMIT 1",
      accountId, streamId);
  if (!fetchedAt) co_return true;
  // The comparison is strict: with the default age, a row 1'800'000 ms old gives false and one of
  // 1'800'001 ms gives true.
  co_return m_clock.nowMs() - fetchedAtOf(*fetchedAt) > m_refreshAfterMs;
}

QCoro::Task<std::map<std::int64_t, std::vector<EpgEntry>>> EpgCacheDao::getAllListingsForAccount(
    std::int64_t accountId) {
  auto db = co_await m_helper.database();
  auto stmt = db->prepare(
      "SELECT stream_id, listings_json, fetched_at FROM cache_epg_short WHERE account_id = ?");
  stmt.bindAll(accountId);
  const std::int64_t now = m_clock.nowMs();
  std::map<std::int64_t, std::vector<EpgEntry>> result;
  while (stmt.step()) {
    // Held in a local because id points into it until the end of the pass.
    const auto streamId = stmt.columnValue(0);
    const auto* id = std::get_if<std::int64_t>(&streamId);
    // Age is checked before decoding, so old rows cost no JSON parsing.
    if (!id || !isFreshGuideRow(now, fetchedAtOf(stmt.columnValue(2)), m_maxAgeMs)) continue;
    auto entries = readGuideListings(stmt.columnValue(1), &decodeEpgListingsObject, kTable,
                                     std::to_string(*id));
    // A channel stored with an empty list is absent from the map, although getListings returns
    // that list as an empty vector.
    if (entries && !entries->empty()) result[*id] = std::move(*entries);
  }
  co_return result;
}

QCoro::Task<void> EpgCacheDao::clearAccount(std::int64_t accountId) {
  auto db = co_await m_helper.database();
  db->execute("DELETE FROM cache_epg_short WHERE account_id = ?", accountId);
}

}  // namespace tarvio::data
