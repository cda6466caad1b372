/*
 * Judges a channel list by comparing its largest channel number with its length.
 */
#include "data/local/live_stream_list_checks.h"

#include <algorithm>
#include <cstdint>

namespace tarvio::data {

bool looksLikeBulkNumCache(const std::vector<LiveStream>& streams) {
  if (streams.empty()) return false;
  std::int64_t largest = 0;
  for (const auto& stream : streams) largest = std::max(largest, stream.num);
  // With ten channels, 15 passes and 16 is flagged.
  return largest > static_cast<std::int64_t>(streams.size()) + 5;
}

}  // namespace tarvio::data
