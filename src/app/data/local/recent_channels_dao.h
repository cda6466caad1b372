#pragma once

#include <cstdint>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/local/database_helper.h"
#include "data/records/live_stream.h"
#include "support/time/clock.h"

namespace tarvio::data {

// The last 20 distinct live channels an account watched (table recent_channels), newest first.
// Each record marks the sync section "recent_channels" after write and trimming succeeded;
// database errors reach the caller.
class RecentChannelsDao {
 public:
  static constexpr int kCap = 20;

  explicit RecentChannelsDao(DatabaseHelper& helper,
                             const support::Clock& clock = support::Clock::system());

  // Makes the channel the newest entry (replacing its earlier row) and drops what is beyond
  // the cap, in one transaction.
  QCoro::Task<void> recordWatch(std::int64_t accountId, LiveStream channel);
  // Read back with category name "Recent"; fields the table does not keep have their defaults.
  QCoro::Task<std::vector<LiveStream>> getRecent(std::int64_t accountId);

 private:
  DatabaseHelper& m_helper;  // borrowed
  const support::Clock& m_clock;
};

}  // namespace tarvio::data
