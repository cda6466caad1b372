/*
 * Chooses the current and the following programme from a channel's guide entries by comparing
 * their timestamps with now; the now-playing flag settles overlaps and serves as a fallback.
 * pickNextProgram calls pickNowPlaying when the caller passes no current entry. Results are
 * copies, so they do not depend on the list afterwards.
 */
#include "data/records/epg_now_next_resolver.h"

#include <algorithm>

namespace tarvio::data {

std::optional<EpgEntry> EpgNowNextResolver::pickNowPlaying(const std::vector<EpgEntry>& entries,
                                                           std::int64_t now) {
  const EpgEntry* firstOnAir = nullptr;
  for (const auto& e : entries) {
    const bool onAir = e.startTimestamp >= 1 && e.startTimestamp < e.stopTimestamp &&
                       e.startTimestamp <= now && now < e.stopTimestamp;
    if (!onAir) continue;
    if (e.isNowPlaying) return e;
    // Only remembered, because a flagged entry on air may still follow in the list.
    if (!firstOnAir) firstOnAir = &e;
  }
  if (firstOnAir) return *firstOnAir;
  for (const auto& e : entries) {
    const bool noUsableTimes = e.startTimestamp < 1 || e.startTimestamp >= e.stopTimestamp;
    if (e.isNowPlaying && (noUsableTimes || e.stopTimestamp > now)) return e;
  }
  return std::nullopt;
}

std::optional<EpgEntry> EpgNowNextResolver::pickNextProgram(
    const std::vector<EpgEntry>& entries, std::int64_t now,
    const std::optional<EpgEntry>& afterNow) {
  if (entries.empty()) return std::nullopt;
  const std::optional<EpgEntry> current = afterNow ? afterNow : pickNowPlaying(entries, now);
  if (current) {
    std::vector<const EpgEntry*> sorted;
    for (const auto& e : entries) sorted.push_back(&e);
    // Sorting pointers leaves the caller's list untouched, and the stable sort keeps list order
    // among equal starts.
    std::stable_sort(sorted.begin(), sorted.end(), [](const EpgEntry* a, const EpgEntry* b) {
      return a->startTimestamp < b->startTimestamp;
    });
    for (const auto* e : sorted) {
      // A programme starting exactly when the current one stops counts as next.
      if (e->startTimestamp >= current->stopTimestamp) return *e;
    }
    return std::nullopt;
  }
  const auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const EpgEntry& e) { return e.startTimestamp > now; });
  if (it == entries.end()) return std::nullopt;
  return *it;
}

}  // namespace tarvio::data
