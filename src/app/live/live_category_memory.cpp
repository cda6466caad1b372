/*
 * Applies the rules that tie NavigationMemory to the category and channel lists. The functions
 * keep no state: each reads the memory or list it is given and returns a value, and writing the
 * memory is left to the caller. Categories that isLiveBrowseRestoreCategoryId refuses are neither
 * reopened nor given a channel to remember.
 */
#include "live/live_category_memory.h"

#include <algorithm>
#include <cmath>

namespace tarvio::live {

std::optional<data::LiveCategory> LiveCategoryMemory::remembered(
    const frame::NavigationMemory& memory, const std::vector<data::LiveCategory>& list) {
  const auto& id = memory.lastLiveCategoryId;
  if (!id || !frame::isLiveBrowseRestoreCategoryId(*id)) return std::nullopt;
  std::optional<data::LiveCategory> found;
  for (const auto& category : list) {
    // The loop runs on after a match, so of several entries with the same id the last one is
    // taken.
    if (category.categoryId == *id) found = category;
  }
  return found;
}

data::LiveCategory LiveCategoryMemory::fallback(const std::vector<data::LiveCategory>& list) {
  for (const auto& category : list) {
    if (!category.isVirtual) return category;
  }
  for (const auto& category : list) {
    if (category.categoryId == "__all_channels__") return category;
  }
  return list.front();
}

std::optional<std::int64_t> LiveCategoryMemory::channelFor(const frame::NavigationMemory& memory,
                                                           const std::string& categoryId) {
  // With category "12" and channel 345 remembered, "12" gives 345 and "13" gives 0.
  return memory.lastLiveCategoryId == categoryId ? memory.lastLiveStreamId
                                                 : std::optional<std::int64_t>(0);
}

std::size_t LiveCategoryMemory::openingIndex(const frame::NavigationMemory& memory,
                                             const std::optional<std::string>& selected,
                                             const std::vector<data::LiveStream>& list) {
  if (!selected || memory.lastLiveCategoryId != selected ||
      !frame::isLiveBrowseRestoreCategoryId(*selected)) {
    return 0;
  }
  return memory.indexForLiveStreams(list, [](const data::LiveStream& s) { return s.streamId; });
}

std::optional<std::int64_t> LiveCategoryMemory::focusedChannel(
    const std::optional<std::string>& selected, const std::vector<data::LiveStream>& list,
    int index) {
  if (!selected || !frame::isLiveBrowseRestoreCategoryId(*selected) || list.empty()) {
    return std::nullopt;
  }
  // The empty list has to be ruled out first, or the upper bound would be -1. In a list of 5,
  // index -1 reads row 0 and 9 reads row 4.
  const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1));
  return list[at].streamId;
}

bool LiveCategoryMemory::railOffsetMoved(double offset, double stored) {
  // From a stored 100, an offset of 107 is ignored while 108 or 92 counts as moved.
  return std::abs(offset - stored) >= kRailScrollStep;
}

}  // namespace tarvio::live
