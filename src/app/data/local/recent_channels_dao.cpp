/*
 * Records watched live channels per account and reads them back newest first. A record inserts its
 * row and trims the table in one immediate transaction, and tells the sync listener only once that
 * has committed.
 */
#include "data/local/recent_channels_dao.h"

#include "data/local/history_rows.h"
#include "data/local/synced_table_listener.h"
#include "support/sqlite/transaction.h"

namespace tarvio::data {

using support::sqlite::Transaction;
using support::sqlite::TransactionKind;

RecentChannelsDao::RecentChannelsDao(DatabaseHelper& helper, const support::Clock& clock)
    : m_helper(helper), m_clock(clock) {}

QCoro::Task<void> RecentChannelsDao::recordWatch(std::int64_t accountId, LiveStream channel) {
  auto db = co_await m_helper.database();
  // No await from here on: records of this table never interleave.
  Transaction tx(*db, TransactionKind::immediate);
  insertChannelRow(*db, "recent_channels", "watched_at", true, accountId, channel, m_clock.nowMs());
  // Trimming follows the insert so that the new row counts towards the cap.
  keepNewestRows(*db, "recent_channels", "watched_at", accountId, std::nullopt, kCap);
  tx.commit();
  // Stays after the commit: if a statement above throws, no change is announced.
  SyncedTableListener::notify("recent_channels");
}

QCoro::Task<std::vector<LiveStream>> RecentChannelsDao::getRecent(std::int64_t accountId) {
  auto db = co_await m_helper.database();
  // The id breaks ties between rows stamped with the same millisecond, so the order stays stable.
  auto stmt = db->prepare(
      "SELECT stream_id, channel_name, stream_icon, epg_channel_id, category_id "
      "FROM recent_channels WHERE account_id = ? ORDER BY watched_at DESC, id DESC LIMIT ?");
  stmt.bindAll(accountId, kCap);
  std::vector<LiveStream> channels;
  while (stmt.step()) channels.push_back(channelFromRow(stmt, 0, "Recent"));
  co_return channels;
}

}  // namespace tarvio::data
