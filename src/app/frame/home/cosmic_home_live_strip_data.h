#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "data/records/live_stream.h"

namespace tarvio::frame {

// The cinematic home's live lane: at most 25 channels in display order, no stream id twice, and
// the most-watched rank (1 = most watched) of those of them that carry a badge. Immutable.
struct CosmicHomeLiveStripData {
  std::vector<data::LiveStream> channels{};
  std::map<std::int64_t, int> trendingRanks{};  // stream id -> rank, shown channels only

  bool operator==(const CosmicHomeLiveStripData&) const = default;
};

}  // namespace tarvio::frame
