#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/records/live_category.h"
#include "data/records/live_stream.h"
#include "frame/catalogue/navigation_memory.h"

namespace tarvio::live {

// The browse screen's rules for which category a visit opens and what it remembers: the
// remembered category when it is one the lists restore, else the first real category; the
// channel remembered with it; and the rail offset worth storing. The lists' own categories
// (favourites, recent, all, catch-up) are never restored.
class LiveCategoryMemory {
 public:
  static constexpr double kRailScrollStep = 8;

  // The remembered category if the memory names one the list holds and the lists restore.
  static std::optional<data::LiveCategory> remembered(const frame::NavigationMemory& memory,
                                                      const std::vector<data::LiveCategory>& list);
  // The first category that is not one of the lists' own, else all channels, else the first.
  // The list must not be empty.
  static data::LiveCategory fallback(const std::vector<data::LiveCategory>& list);
  // The channel to remember with `categoryId` when it is chosen: the one remembered for it
  // before, else none (0).
  static std::optional<std::int64_t> channelFor(const frame::NavigationMemory& memory,
                                                const std::string& categoryId);
  // Where the shown list of `selected` opens: the remembered channel's index, else 0.
  static std::size_t openingIndex(const frame::NavigationMemory& memory,
                                  const std::optional<std::string>& selected,
                                  const std::vector<data::LiveStream>& list);
  // The channel to remember for the focus at `index` of `selected`'s shown list; none when the
  // category is not restored or the list is empty.
  static std::optional<std::int64_t> focusedChannel(const std::optional<std::string>& selected,
                                                    const std::vector<data::LiveStream>& list,
                                                    int index);
  // Whether the rail's offset moved far enough from the stored one to store it.
  static bool railOffsetMoved(double offset, double stored);
};

}  // namespace tarvio::live
