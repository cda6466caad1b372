#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/local/database_helper.h"
#include "data/records/epg_entry.h"
#include "support/time/clock.h"

namespace tarvio::data {

// Programme lists by channel key, in the order a guide gives them.
using GuideChannelLists = std::vector<std::pair<std::string, std::vector<EpgEntry>>>;
// The channel at an index of a guide, made when asked for: its key and its entries.
using GuideChannelSource =
    std::function<std::pair<std::string, std::vector<EpgEntry>>(std::size_t index)>;

// The XMLTV guide of each channel key of an account (cache_epg_xmltv). A row is served for 24 h;
// rows are never deleted for age, and an account's rows stay until its cache is cleared (there
// is no reference to accounts). A row whose JSON cannot be read is logged and counts as no row.
// Database failures fail the returned task. Keeps no state besides what it borrows.
class EpgXmltvCacheDao {
 public:
  static constexpr std::int64_t kMaxAgeMs = 86'400'000;

  explicit EpgXmltvCacheDao(DatabaseHelper& helper = DatabaseHelper::instance(),
                            const support::Clock& clock = support::Clock::system(),
                            std::int64_t maxAgeMs = kMaxAgeMs);

  // The stored entries while fresh and stored as a list; none otherwise.
  QCoro::Task<std::optional<std::vector<EpgEntry>>> getListings(std::int64_t accountId,
                                                                std::string channelKey);
  // Replaces the key's row; fetched_at is now.
  QCoro::Task<void> saveListings(std::int64_t accountId, std::string channelKey,
                                 std::vector<EpgEntry> entries);
  // Replaces the rows of every channel with a non-empty list, in one transaction (all or none);
  // returns how many were written. Each channel is asked for, written and dropped in turn, so a
  // whole guide is never held as entries.
  QCoro::Task<int> saveAllListings(std::int64_t accountId, std::size_t channelCount,
                                   GuideChannelSource channelAt);
  QCoro::Task<int> saveAllListings(std::int64_t accountId, GuideChannelLists channels);
  // Every fresh, non-empty list of the account by channel key (empty keys left out).
  QCoro::Task<std::map<std::string, std::vector<EpgEntry>>> getAllListingsForAccount(
      std::int64_t accountId);
  QCoro::Task<void> clearAccount(std::int64_t accountId);

 private:
  DatabaseHelper& m_helper;  // borrowed
  const support::Clock& m_clock;
  std::int64_t m_maxAgeMs;
};

}  // namespace tarvio::data
