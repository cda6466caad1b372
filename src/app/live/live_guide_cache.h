#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "data/records/epg_entry.h"

namespace tarvio::live {

// The guides of the channels the live player used last, at most `capacity`: storing one again
// makes it the newest, and the oldest goes first. UI thread only.
class LiveGuideCache {
 public:
  static constexpr std::size_t kChannels = 64;

  explicit LiveGuideCache(std::size_t capacity = kChannels) : m_capacity(capacity) {}

  void store(std::int64_t streamId, std::vector<data::EpgEntry> entries);
  // None when the channel's guide is not cached.
  const std::vector<data::EpgEntry>* find(std::int64_t streamId) const;
  std::size_t size() const { return m_entries.size(); }

 private:
  std::size_t m_capacity;
  // Newest at the back.
  std::deque<std::pair<std::int64_t, std::vector<data::EpgEntry>>> m_entries;
};

}  // namespace tarvio::live
