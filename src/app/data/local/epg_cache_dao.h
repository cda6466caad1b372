#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/local/database_helper.h"
#include "data/records/epg_entry.h"
#include "support/time/clock.h"

namespace tarvio::data {

// The panel's guide of each channel of an account (cache_epg_short). A row is served for 24 h
// and asks for a refresh after 30 min; rows are never deleted for age. A row whose JSON cannot be
// read is logged and counts as no row, so the next panel answer replaces it. Database failures
// fail the returned task. Keeps no state besides what it borrows.
class EpgCacheDao {
 public:
  static constexpr std::int64_t kMaxAgeMs = 86'400'000;       // served while at most this old
  static constexpr std::int64_t kRefreshAfterMs = 1'800'000;  // refresh wanted when older

  explicit EpgCacheDao(DatabaseHelper& helper = DatabaseHelper::instance(),
                       const support::Clock& clock = support::Clock::system(),
                       std::int64_t maxAgeMs = kMaxAgeMs,
                       std::int64_t refreshAfterMs = kRefreshAfterMs);

  // The stored entries (possibly none of them) while fresh; none for no row or an old one.
  QCoro::Task<std::optional<std::vector<EpgEntry>>> getListings(std::int64_t accountId,
                                                                std::int64_t streamId);
  // Replaces the channel's row; fetched_at is now.
  QCoro::Task<void> saveListings(std::int64_t accountId, std::int64_t streamId,
                                 std::vector<EpgEntry> entries);
  // The lists of several channels (stream id, entries) in one transaction, in their order (a
  // channel listed twice keeps its later list); fetched_at is now. All or none are written.
  using ChannelListings = std::vector<std::pair<std::int64_t, std::vector<EpgEntry>>>;
  QCoro::Task<void> saveListingsOfChannels(std::int64_t accountId, ChannelListings listings);
  // True without a row, or when the row is older than the refresh age.
  QCoro::Task<bool> needsRefresh(std::int64_t accountId, std::int64_t streamId);
  // Every fresh, non-empty list of the account by stream id.
  QCoro::Task<std::map<std::int64_t, std::vector<EpgEntry>>> getAllListingsForAccount(
      std::int64_t accountId);
  QCoro::Task<void> clearAccount(std::int64_t accountId);

 private:
  DatabaseHelper& m_helper;  // borrowed
  const support::Clock& m_clock;
  std::int64_t m_maxAgeMs;
  std::int64_t m_refreshAfterMs;
};

}  // namespace tarvio::data
