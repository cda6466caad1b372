/*
 * Keeps the listings of a bounded number of channels in order of use. Storing trims the list,
 * moves the channel to the front and evicts from the back; reading first removes what has ended
 * since. Each slot holds an iterator to its own node in the recency list, so map and list must
 * change together. A channel that loses entries to eviction or during a read is flagged until its
 * next store.
 */
#include "panel/guide/short_epg_index.h"

#include <algorithm>
#include <utility>

namespace tarvio::panel {

using data::EpgEntry;

namespace {

// An entry with a start below 1, or a stop not after its start, never counts as ended, so time
// alone does not remove it.
bool hasUsableTimes(const EpgEntry& e) {
  return e.startTimestamp >= 1 && e.startTimestamp < e.stopTimestamp;
}

bool endedAt(const EpgEntry& e, std::int64_t now) {
  return hasUsableTimes(e) && e.stopTimestamp <= now;
}

}  // namespace

ShortEpgIndex::ShortEpgIndex() : ShortEpgIndex(Bounds{}) {}

ShortEpgIndex::ShortEpgIndex(Bounds bounds) : m_bounds(bounds) {}

std::vector<EpgEntry> ShortEpgIndex::trimmed(std::vector<EpgEntry> entries, std::int64_t now,
                                             std::size_t keep) {
  std::erase_if(entries, [now](const EpgEntry& e) { return endedAt(e, now); });
  if (entries.size() <= keep) return entries;
  // The keep-th earliest start is the last one kept; ties keep their order.
  std::vector<std::size_t> order(entries.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&entries](std::size_t a, std::size_t b) {
    return entries[a].startTimestamp < entries[b].startTimestamp;
  });
  std::vector<bool> kept(entries.size(), false);
  // With keep 2 and starts 20, 30, 10 the order is 2, 0, 1, so 20 and 10 stay, in that sequence.
  for (std::size_t i = 0; i < keep; ++i) kept[order[i]] = true;
  std::vector<EpgEntry> out;
  out.reserve(keep);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (kept[i]) out.push_back(std::move(entries[i]));
  }
  return out;
}

void ShortEpgIndex::put(std::int64_t streamId, std::vector<EpgEntry> entries, std::int64_t now) {
  // What the count cut starts later than what stays: it matters only once that has ended,
  // and find() marks the channel then.
  auto kept = trimmed(std::move(entries), now, m_bounds.entriesPerChannel);
  m_dropped.erase(streamId);
  if (kept.empty()) {
    erase(streamId);
    return;
  }
  if (auto it = m_slots.find(streamId); it != m_slots.end()) {
    it->second.entries = std::move(kept);
    // splice relinks the node without invalidating the iterator held in the slot.
    m_recent.splice(m_recent.begin(), m_recent, it->second.recent);
    return;
  }
  m_recent.push_front(streamId);
  m_slots.emplace(streamId, Slot{std::move(kept), m_recent.begin()});
  while (m_slots.size() > m_bounds.channels) {
    const std::int64_t oldest = m_recent.back();
    erase(oldest);
    m_dropped.insert(oldest);
  }
}

const std::vector<EpgEntry>* ShortEpgIndex::find(std::int64_t streamId, std::int64_t now) {
  const auto it = m_slots.find(streamId);
  if (it == m_slots.end()) return nullptr;
  auto& entries = it->second.entries;
  const auto before = entries.size();
  std::erase_if(entries, [now](const EpgEntry& e) { return endedAt(e, now); });
  // Flagged before the empty check, so a channel whose last entry ended still reports as dropped
  // after its slot is gone.
  if (entries.size() < before) m_dropped.insert(streamId);
  if (entries.empty()) {
    erase(streamId);
    return nullptr;
  }
  m_recent.splice(m_recent.begin(), m_recent, it->second.recent);
  return &entries;
}

void ShortEpgIndex::erase(std::int64_t streamId) {
  const auto it = m_slots.find(streamId);
  if (it == m_slots.end()) return;
  // The list node goes first, because the iterator to it lives in the slot.
  m_recent.erase(it->second.recent);
  m_slots.erase(it);
}

}  // namespace tarvio::panel
