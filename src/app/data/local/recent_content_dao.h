#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/local/database_helper.h"
#include "data/records/recent_series_entry.h"
#include "data/records/series_episode.h"
#include "data/records/vod_stream.h"
#include "support/sqlite/database.h"
#include "support/time/clock.h"

namespace tarvio::data {

// The last 20 distinct movies and, apart from them, the last 20 distinct series episodes an
// account watched (table recent_content), newest first. Each record marks the sync section
// "recent_content" after write and trimming succeeded; database errors reach the caller.
class RecentContentDao {
 public:
  static constexpr int kCapPerKind = 20;

  explicit RecentContentDao(DatabaseHelper& helper,
                            const support::Clock& clock = support::Clock::system());

  QCoro::Task<void> recordMovie(std::int64_t accountId, VodStream movie);
  // The episode carries its series id and name. Its poster is the episode still, else the
  // series' cached cover, else "".
  QCoro::Task<void> recordSeries(std::int64_t accountId, SeriesEpisode episode);
  QCoro::Task<std::vector<RecentSeriesEntry>> getRecentSeries(std::int64_t accountId);

 private:
  struct Entry;

  // Makes the entry the newest of its kind (replacing its earlier row) and drops what is
  // beyond the cap of that kind, in one transaction. Synchronous, so records never interleave.
  void record(support::sqlite::Database& db, std::int64_t accountId, const Entry& entry);

  DatabaseHelper& m_helper;  // borrowed
  const support::Clock& m_clock;
};

}  // namespace tarvio::data
