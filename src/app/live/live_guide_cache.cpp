/*
 * Keeps the guides in a deque in order of storing: store appends at the back and trims from the
 * front, while find scans without changing that order.
 */
#include "live/live_guide_cache.h"

#include <algorithm>

namespace tarvio::live {

void LiveGuideCache::store(std::int64_t streamId, std::vector<data::EpgEntry> entries) {
  auto found = std::find_if(m_entries.begin(), m_entries.end(),
                            [streamId](const auto& entry) { return entry.first == streamId; });
  // The old entry goes first, so a channel never fills two slots.
  if (found != m_entries.end()) m_entries.erase(found);
  m_entries.emplace_back(streamId, std::move(entries));
  while (m_entries.size() > m_capacity) m_entries.pop_front();
}

const std::vector<data::EpgEntry>* LiveGuideCache::find(std::int64_t streamId) const {
  for (const auto& [id, entries] : m_entries) {
    if (id == streamId) return &entries;
  }
  return nullptr;
}

}  // namespace tarvio::live
