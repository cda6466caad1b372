#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "data/records/epg_entry.h"

namespace tarvio::panel {

// The short-EPG listings kept in memory for the screens' now and next: per channel only what
// has not ended, the first few by start (the programme on air, the next one and what a row
// shows after them), and at most a bounded number of channels, the least recently read or
// stored going first. Whatever it drops stays in the short-EPG cache; it remembers which
// channels it dropped so a reader can take them back from there.
class ShortEpgIndex {
 public:
  static constexpr std::size_t kEntriesPerChannel = 4;
  static constexpr std::size_t kChannels = 1000;

  struct Bounds {
    std::size_t entriesPerChannel = kEntriesPerChannel;
    std::size_t channels = kChannels;
  };

  ShortEpgIndex();
  explicit ShortEpgIndex(Bounds bounds);

  // Replaces the channel's listings, trimmed at now; it becomes the most recent.
  void put(std::int64_t streamId, std::vector<data::EpgEntry> entries, std::int64_t now);
  // The channel's listings that have not ended at now, or null; a hit becomes the most recent.
  // Valid until the next change of the index.
  const std::vector<data::EpgEntry>* find(std::int64_t streamId, std::int64_t now);
  // The bound took the channel's listings away, or some of them ended here while the cache may
  // hold what follows them; a put of the channel clears it.
  bool dropped(std::int64_t streamId) const { return m_dropped.contains(streamId); }
  std::size_t size() const { return m_slots.size(); }
  // Every channel's listings, in no order, without changing what is recent.
  template <typename F>
  void forEach(F&& visit) const {
    for (const auto& [id, slot] : m_slots) visit(id, slot.entries);
  }

  // What a channel keeps of its entries at now: those with usable times that have ended go (no
  // reader can pick them as now or next again), then the `keep` earliest by start stay, in
  // their given order.
  static std::vector<data::EpgEntry> trimmed(std::vector<data::EpgEntry> entries, std::int64_t now,
                                             std::size_t keep);

 private:
  struct Slot {
    std::vector<data::EpgEntry> entries;
    std::list<std::int64_t>::iterator recent;
  };
  void erase(std::int64_t streamId);

  Bounds m_bounds;
  std::unordered_map<std::int64_t, Slot> m_slots;
  std::list<std::int64_t> m_recent;  // most recent first
  std::unordered_set<std::int64_t> m_dropped;
};

}  // namespace tarvio::panel
