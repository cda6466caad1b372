#pragma once

#include <cstdint>
#include <string>

#include "data/records/vod_stream.h"

namespace tarvio::data {

// Where the user stopped in one movie (a "vod" row of continue_watching).
struct ContinueWatchingEntry {
  std::int64_t contentId = 0;  // the movie's stream id
  std::string title{};
  std::string posterUrl{};
  std::string containerExtension = "mkv";
  std::int64_t durationSecs = 0;
  std::int64_t positionSecs = 0;
  double progressPct = 0.0;  // a fraction, 0.0 to 1.0

  // The least movie record that opens the movie again; its category name is "Continue".
  VodStream toVodStream() const;

  bool operator==(const ContinueWatchingEntry&) const = default;
};

}  // namespace tarvio::data
