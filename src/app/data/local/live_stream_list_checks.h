#pragma once

#include <vector>

#include "data/records/live_stream.h"

namespace tarvio::data {

// Whether a category's channel list looks like a broken bulk listing: its largest channel
// number (negative numbers count as 0) is greater than the list's length plus 5. False for an
// empty list. The live cache empties such lists; the live repository asks the same question.
bool looksLikeBulkNumCache(const std::vector<LiveStream>& streams);

}  // namespace tarvio::data
