/*
 * Stores each channel's programme list as one JSON array per account and channel key, stamped with
 * the time of writing, and serves it back while that stamp is young enough. Single and bulk writes
 * share one insert statement and the array form, which both reads decode. Age is judged when a row
 * is read, not by the SQL, so an expired row simply stops being served.
 */
#include "data/local/epg_xmltv_cache_dao.h"

#include <variant>

#include "data/local/epg_cache_rows.h"
#include "support/sqlite/transaction.h"

namespace tarvio::data {

namespace {

constexpr const char* kTable = "cache_epg_xmltv";
// OR REPLACE acts only on a conflict with a unique key, so one row per channel depends on such a
// key over account_id and channel_key.
constexpr const char* kInsert =
    "INSERT OR REPLACE INTO cache_epg_xmltv (account_id, channel_key, listings_json, fetched_at) "
    "VALUES (?, ?, ?, ?)";

}  // namespace

EpgXmltvCacheDao::EpgXmltvCacheDao(DatabaseHelper& helper, const support::Clock& clock,
                                   std::int64_t maxAgeMs)
    : m_helper(helper), m_clock(clock), m_maxAgeMs(maxAgeMs) {}

QCoro::Task<std::optional<std::vector<EpgEntry>>> EpgXmltvCacheDao::getListings(
    std::int64_t accountId, std::string channelKey) {
  auto db = co_await m_helper.database();
  auto stmt = db->prepare(
      "SELECT listings_json, fetched_at FROM cache_epg_xmltv WHERE account_id = ? AND "
      "channel_key = ? LIMIT 1");
  stmt.bindAll(accountId, channelKey);
  co_return readFreshGuideRow(stmt, m_clock.nowMs(), m_maxAgeMs, &decodeEpgListingsArray, kTable,
                              channelKey);
}

QCoro::Task<void> EpgXmltvCacheDao::saveListings(std::int64_t accountId, std::string channelKey,
                                                 std::vector<EpgEntry> entries) {
  auto db = co_await m_helper.database();
  db->execute(kInsert, accountId, channelKey, encodeEpgListingsArray(entries), m_clock.nowMs());
}

QCoro::Task<int> EpgXmltvCacheDao::saveAllListings(std::int64_t accountId, std::size_t channelCount,
                                                   GuideChannelSource channelAt) {
  auto db = co_await m_helper.database();
  // One time for the whole guide, so that all its rows expire together.
  const std::int64_t now = m_clock.nowMs();
  // Immediate takes the write lock at the start, before any channel is made. Nothing is awaited
  // until the commit, so no other coroutine of this thread can slip its statements into the
  // transaction.
  support::sqlite::Transaction tx(*db, support::sqlite::TransactionKind::immediate);
  auto stmt = db->prepare(kInsert);
  int saved = 0;
  for (std::size_t i = 0; i < channelCount; ++i) {
    const auto [key, entries] = channelAt(i);
    // A channel without entries is not written: an older row of its key stays, and it does not add
    // to the result.
    if (entries.empty()) continue;
    // SQLite refuses new bindings on a statement that has been stepped and not reset.
    stmt.reset();
    stmt.bindAll(accountId, key, encodeEpgListingsArray(entries), now);
    stmt.run();
    ++saved;
  }
  tx.commit();
  co_return saved;
}

QCoro::Task<int> EpgXmltvCacheDao::saveAllListings(std::int64_t accountId,
                                                   GuideChannelLists channels) {
  // The lambda refers to `channels` in this coroutine's frame, which outlives the awaited call;
  // each pair is returned as a copy.
  co_return co_await saveAllListings(accountId, channels.size(),
                                     [&channels](std::size_t i) { return channels[i]; });
}

QCoro::Task<std::map<std::string, std::vector<EpgEntry>>>
EpgXmltvCacheDao::getAllListingsForAccount(std::int64_t accountId) {
  auto db = co_await m_helper.database();
  auto stmt = db->prepare(
      "SELECT channel_key, listings_json, fetched_at FROM cache_epg_xmltv WHERE account_id = ?");
  stmt.bindAll(accountId);
  const std::int64_t now = m_clock.nowMs();
  std::map<std::string, std::vector<EpgEntry>> result;
  while (stmt.step()) {
    const auto keyValue = stmt.columnValue(0);
    const auto* key = std::get_if<std::string>(&keyValue);
    if (!key || key->empty()) continue;
    // Age is tested before decoding, so an expired row costs no JSON parsing.
    if (!isFreshGuideRow(now, fetchedAtOf(stmt.columnValue(2)), m_maxAgeMs)) continue;
    auto entries = readGuideListings(stmt.columnValue(1), &decodeEpgListingsArray, kTable, *key);
    if (entries && !entries->empty()) result[*key] = std::move(*entries);
  }
  co_return result;
}

QCoro::Task<void> EpgXmltvCacheDao::clearAccount(std::int64_t accountId) {
  auto db = co_await m_helper.database();
  db->execute("DELETE FROM cache_epg_xmltv WHERE account_id = ?", accountId);
}

}  // namespace tarvio::data
