/*
 * Computes a download's rounded percentage and formats byte counts with a unit chosen by size.
 */
#include "settings/download_progress.h"

#include <cmath>

#include <QString>

namespace tarvio::settings {

int DownloadProgress::percent() const {
  if (total < 1) return 0;
  // 1 of 8 bytes is 12.5 and gives 13.
  return static_cast<int>(
      std::round(static_cast<double>(received) * 100.0 / static_cast<double>(total)));
}

std::string formatBytes(std::int64_t count) {
  if (count < 1024) return std::to_string(count) + " B";
  if (count < 1024 * 1024) {
    // 1536 gives "1.5 KB".
    return QString::number(static_cast<double>(count) / 1024.0, 'f', 1).toStdString() + " KB";
  }
  return QString::number(static_cast<double>(count) / 1048576.0, 'f', 1).toStdString() + " MB";
}

}  // namespace tarvio::settings
