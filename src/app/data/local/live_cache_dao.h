#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/local/category_item_lists.h"
#include "data/local/database_helper.h"
#include "data/records/live_category.h"
#include "data/records/live_stream.h"
#include "support/time/clock.h"

namespace tarvio::data {

// The live part of the catalogue cache, per account: the category list as one JSON text (fresh
// for 6 h) and, per category, its channel list as one JSON text with the channel and catch-up
// counts kept beside it. Channel lists have no lifetime. The counts can differ from the list:
// saveStreamCounts refreshes them alone, clearPoisonedStreamLists empties a list alone. A stored
// text that does not parse is skipped and logged and reads as nothing cached.
class LiveCacheDao {
 public:
  explicit LiveCacheDao(DatabaseHelper& helper,
                        const support::Clock& clock = support::Clock::system());

  QCoro::Task<void> saveCategories(std::int64_t accountId, std::vector<LiveCategory> categories);
  // None without a (readable) row or when the row is stale and allowStale is false; a stored
  // text that is not a list reads as an empty list. Counts are not stored with the categories.
  QCoro::Task<std::optional<std::vector<LiveCategory>>> getCategories(std::int64_t accountId,
                                                                      bool allowStale = false);

  QCoro::Task<void> saveStreams(std::int64_t accountId, std::string categoryId,
                                std::vector<LiveStream> streams);
  // The category's channels, whatever their age; none without a (readable) row.
  QCoro::Task<std::optional<std::vector<LiveStream>>> getStreams(std::int64_t accountId,
                                                                 std::string categoryId);

  // For each category, rewrites the counts of its row and keeps its stored list, or stores the
  // given channels when it has no row yet. Other categories are untouched. Statement after
  // statement, with turns of the event loop between (a large list's row is rewritten whole), so
  // other work may see it half done.
  QCoro::Task<void> saveStreamCounts(std::int64_t accountId, CategoryItemLists<LiveStream> lists);
  QCoro::Task<std::map<std::string, std::int64_t>> getAllStreamCounts(std::int64_t accountId);
  QCoro::Task<std::map<std::string, std::int64_t>> getAllCatchupCounts(std::int64_t accountId);

  // Every list of the account for which looksLikeBulkNumCache holds becomes "[]"; counts and
  // fetch times stay. One list at a time, with turns of the event loop between.
  QCoro::Task<void> clearPoisonedStreamLists(std::int64_t accountId);
  // In one transaction: the account's category row and all its channel rows.
  QCoro::Task<void> clearAccount(std::int64_t accountId);

 private:
  QCoro::Task<std::map<std::string, std::int64_t>> countColumn(std::int64_t accountId,
                                                               std::string_view sql);

  DatabaseHelper& m_helper;  // borrowed: it owns the database
  const support::Clock& m_clock;
};

}  // namespace tarvio::data
