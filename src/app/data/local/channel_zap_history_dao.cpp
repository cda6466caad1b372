/*
 * Keeps each account's recent live channels in channel_zap_history and derives the previous
 * channel and the most-watched ones from them. A write deletes, inserts and trims in one
 * transaction. The readers share one newest-first query, and both the previous-channel lookup and
 * the grouping depend on that order.
 */
#include "data/local/channel_zap_history_dao.h"

#include <algorithm>
#include <map>

#include <QString>

#include "data/local/history_rows.h"
#include "support/sqlite/transaction.h"

namespace tarvio::data {

using support::sqlite::Transaction;
using support::sqlite::TransactionKind;

namespace {

// The column order is a contract: channelFromRow reads from column 0 and the grouping takes zap_at
// from index 5. The id breaks ties between rows with the same time.
constexpr const char* kSelectColumns =
    "SELECT stream_id, channel_name, stream_icon, epg_channel_id, category_id, zap_at "
    "FROM channel_zap_history WHERE account_id = ? ORDER BY zap_at DESC, id DESC";

// The identity a channel is counted under in the most-watched list.
QString identityOf(const LiveStream& channel) {
  const QString epg = QString::fromStdString(channel.epgChannelId).trimmed().toCaseFolded();
  return epg.isEmpty() ? QStringLiteral("id:") + QString::number(channel.streamId) : epg;
}

}  // namespace

ChannelZapHistoryDao::ChannelZapHistoryDao(DatabaseHelper& helper, const support::Clock& clock)
    : m_helper(helper), m_clock(clock) {}

QCoro::Task<void> ChannelZapHistoryDao::recordZap(std::int64_t accountId, LiveStream channel) {
  auto db = co_await m_helper.database();
  // No await from here on: records of this table never interleave.
  Transaction tx(*db, TransactionKind::immediate);
  // The table has no unique key on the stream, so this delete is what keeps a channel from
  // appearing twice.
  db->execute("DELETE FROM channel_zap_history WHERE account_id = ? AND stream_id = ?", accountId,
              channel.streamId);
  insertChannelRow(*db, "channel_zap_history", "zap_at", false, accountId, channel,
                   m_clock.nowMs());
  // Trimming comes after the insert so that the new row counts towards the cap.
  keepNewestRows(*db, "channel_zap_history", "zap_at", accountId, std::nullopt, kCap);
  tx.commit();
}

QCoro::Task<std::vector<LiveStream>> ChannelZapHistoryDao::getHistory(std::int64_t accountId) {
  auto db = co_await m_helper.database();
  auto stmt = db->prepare(std::string(kSelectColumns) + " LIMIT ?");
  stmt.bindAll(accountId, kCap);
  std::vector<LiveStream> channels;
  while (stmt.step()) channels.push_back(channelFromRow(stmt, 0, std::nullopt));
  co_return channels;
}

QCoro::Task<std::optional<LiveStream>> ChannelZapHistoryDao::getPreviousChannel(
    std::int64_t accountId, std::int64_t currentStreamId) {
  // With a history of 7, 5, 3, current 7 gives 5, while current 3 or an unlisted 9 gives 7.
  const auto history = co_await getHistory(accountId);
  if (history.size() < 2) co_return std::nullopt;
  const auto current = std::find_if(history.begin(), history.end(), [&](const LiveStream& s) {
    return s.streamId == currentStreamId;
  });
  if (current != history.end() && std::next(current) != history.end()) {
    co_return *std::next(current);
  }
  co_return history.front();
}

QCoro::Task<std::vector<LiveStream>> ChannelZapHistoryDao::getTopWatchedStreamsByEpg(
    std::int64_t accountId) {
  struct Group {
    LiveStream latest;
    std::int64_t lastZap = 0;
    int zapCount = 0;
    std::size_t firstSeen = 0;
  };
  auto db = co_await m_helper.database();
  auto stmt = db->prepare(kSelectColumns);
  stmt.bindAll(accountId);
  // Newest first, so the first row of an identity is its latest.
  std::map<QString, Group> groups;
  while (stmt.step()) {
    LiveStream channel = channelFromRow(stmt, 0, std::nullopt);
    auto [it, added] = groups.try_emplace(identityOf(channel));
    if (added) {
      // Set only for the first row of an identity; older rows just raise the count.
      it->second.lastZap = stmt.columnOptionalInt(5).value_or(0);
      it->second.firstSeen = groups.size();
      it->second.latest = std::move(channel);
    }
    ++it->second.zapCount;
  }
  std::vector<Group> ranked;
  ranked.reserve(groups.size());
  for (auto& [key, group] : groups) ranked.push_back(std::move(group));
  // The comparison ends with firstSeen because std::sort is not stable and the map hands the
  // groups over in key order.
  std::sort(ranked.begin(), ranked.end(), [](const Group& a, const Group& b) {
    if (a.zapCount != b.zapCount) return a.zapCount > b.zapCount;
    if (a.lastZap != b.lastZap) return a.lastZap > b.lastZap;
    return a.firstSeen < b.firstSeen;
  });
  std::vector<LiveStream> top;
  for (std::size_t i = 0; i < ranked.size() && i < static_cast<std::size_t>(kTopWatched); ++i) {
    top.push_back(std::move(ranked[i].latest));
  }
  co_return top;
}

}  // namespace tarvio::data
