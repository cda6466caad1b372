#pragma once

#include <cstdint>
#include <string>

namespace tarvio::settings {

// How far an installer download has come.
struct DownloadProgress {
  std::int64_t received = 0;  // bytes written so far
  std::int64_t total = 0;     // the announced size; 0 or below when none was announced

  // 0 without a size, else received × 100 / total rounded half away from zero.
  int percent() const;
  // A size was announced and all of it arrived.
  bool isComplete() const { return total >= 1 && received >= total; }

  bool operator==(const DownloadProgress&) const = default;
};

// "512 B", "1.5 KB" (from 1024), "12.3 MB" (from 1048576); one decimal.
std::string formatBytes(std::int64_t count);

}  // namespace tarvio::settings
