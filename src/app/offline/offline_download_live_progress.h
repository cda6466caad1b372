#pragma once

#include <cstdint>
#include <optional>

namespace tarvio::offline {

// The running transfer's progress as the screens show it; 0, 0 and no speed stand for "no
// transfer" (the job leaves the live map).
struct OfflineDownloadLiveProgress {
  std::int64_t bytesReceived = 0;
  std::int64_t bytesTotal = 0;  // 0 until the size is known
  std::optional<std::int64_t> bytesPerSecond{};

  bool operator==(const OfflineDownloadLiveProgress&) const = default;
};

}  // namespace tarvio::offline
