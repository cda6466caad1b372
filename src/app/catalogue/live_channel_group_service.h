#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "data/records/live_stream.h"

namespace tarvio::catalogue {

// One channel in several quality variants: the stream that represents it, and its primary and
// backup variants.
struct LiveChannelFamily {
  std::int64_t representativeStreamId = 0;
  std::vector<std::int64_t> primaryStreamIds{};
  std::vector<std::int64_t> backupStreamIds{};
};

// The one process-wide index of live channel families. The guide reads it and never changes it.
// In this form the families are set whole (the live catalogue builds them from its channel lists).
// UI thread only.
class LiveChannelGroupService {
 public:
  static LiveChannelGroupService& instance();

  void setFamilies(std::vector<LiveChannelFamily> families);

  // The stream's own id; then, when it belongs to a family, the representative's id and those of
  // the primary and the backup variants; without repeats. Never fails, starts no work.
  std::vector<std::int64_t> epgLookupStreamIds(const data::LiveStream& stream) const;

 private:
  std::vector<LiveChannelFamily> m_families;
  std::unordered_map<std::int64_t, std::size_t> m_familyOf;  // stream id -> family
};

}  // namespace tarvio::catalogue
