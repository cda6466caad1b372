#pragma once

#include <cstdint>
#include <set>

namespace tarvio::offline {

// The content ids of the signed-in account's completed movie and episode jobs.
struct OfflineCompletedIndex {
  std::set<std::int64_t> vodIds;
  std::set<std::int64_t> episodeIds;

  bool operator==(const OfflineCompletedIndex&) const = default;
};

// The bytes of the signed-in account's completed jobs.
struct OfflineDownloadStats {
  std::int64_t usedBytes = 0;

  bool operator==(const OfflineDownloadStats&) const = default;
};

}  // namespace tarvio::offline
