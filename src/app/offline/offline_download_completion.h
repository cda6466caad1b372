#pragma once

#include <cstdint>
#include <optional>

namespace tarvio::offline {

// Whether a finished work file counts as the whole file.
class OfflineDownloadCompletion {
 public:
  // Missing at most 64 KiB or 1 % of a known total passes; an empty file never does.
  static bool shouldAcceptFinalFile(std::optional<std::int64_t> expectedTotal,
                                    std::int64_t actualSize);
};

}  // namespace tarvio::offline
