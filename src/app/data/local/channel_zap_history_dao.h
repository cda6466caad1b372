#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/local/database_helper.h"
#include "data/records/live_stream.h"
#include "support/time/clock.h"

namespace tarvio::data {

// The last 200 distinct live channels an account switched to (table channel_zap_history),
// newest first: the live player's switch to the last channel and the home screen's zap strip
// and most-watched channels. Not synced; database errors reach the caller.
class ChannelZapHistoryDao {
 public:
  static constexpr int kCap = 200;
  static constexpr int kTopWatched = 3;

  explicit ChannelZapHistoryDao(DatabaseHelper& helper,
                                const support::Clock& clock = support::Clock::system());

  // Makes the channel the newest entry (replacing its earlier row) and drops what is beyond
  // the cap, in one transaction.
  QCoro::Task<void> recordZap(std::int64_t accountId, LiveStream channel);
  // Read back without category name; fields the table does not keep have their defaults.
  QCoro::Task<std::vector<LiveStream>> getHistory(std::int64_t accountId);
  // The channel watched just before the current one; the newest entry when the current one is
  // not in the history or is its oldest; none with fewer than two entries.
  QCoro::Task<std::optional<LiveStream>> getPreviousChannel(std::int64_t accountId,
                                                            std::int64_t currentStreamId);
  // Up to three channels that stand for the most-zapped channel identities. Channels sharing an
  // EPG id (trimmed, case-folded) form one identity, each channel without one its own; an
  // identity is given by its latest entry and ranked by entries, then by latest time.
  QCoro::Task<std::vector<LiveStream>> getTopWatchedStreamsByEpg(std::int64_t accountId);

 private:
  DatabaseHelper& m_helper;  // borrowed
  const support::Clock& m_clock;
};

}  // namespace tarvio::data
