#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "data/records/epg_entry.h"

namespace tarvio::data {

// Picks the programme on air and the next one from a channel's guide entries.
class EpgNowNextResolver {
 public:
  // Among entries on air by their times, the first flagged now-playing, else the first; with
  // none on air by times, the first flagged entry that has no usable times or has not ended.
  static std::optional<EpgEntry> pickNowPlaying(const std::vector<EpgEntry>& entries,
                                                std::int64_t nowSecs);
  // The earliest entry starting at or after the current programme's end (the current one being
  // `afterNow`, else pickNowPlaying); without a current one, the first entry starting after now.
  static std::optional<EpgEntry> pickNextProgram(const std::vector<EpgEntry>& entries,
                                                 std::int64_t nowSecs,
                                                 const std::optional<EpgEntry>& afterNow = {});
};

}  // namespace tarvio::data
