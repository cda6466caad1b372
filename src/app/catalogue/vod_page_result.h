#pragma once

#include <cstdint>
#include <vector>

#include "data/records/vod_stream.h"

namespace tarvio::catalogue {

// One page of movies, the total of its list and whether more follow.
struct VodPageResult {
  std::vector<data::VodStream> movies;
  std::int64_t totalCount = 0;
  bool hasMore = false;
};

}  // namespace tarvio::catalogue
