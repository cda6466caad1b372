#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "data/records/live_stream.h"

namespace tarvio::data {

// Adult channels kept off the home screens and their last-channel pick.
class HomeLiveChannelsFilter {
 public:
  static std::vector<LiveStream> stripAdult(const std::vector<LiveStream>& channels);
  // The first safe channel from position 1 of a newest-first zap history, with its position;
  // position 0 (the channel playing last) is never picked.
  static std::optional<std::pair<LiveStream, std::size_t>> firstSafeFromZapHistoryEntry(
      const std::vector<LiveStream>& history);
};

}  // namespace tarvio::data
