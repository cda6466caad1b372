#pragma once

#include <cstdint>

#include "support/sqlite/statement.h"

namespace tarvio::offline {

// The offline download settings of one account (a row of offline_download_settings).
struct OfflineDownloadSettings {
  std::int64_t accountId = 0;
  bool wifiOnly = true;              // transfers start only on Wi-Fi or Ethernet
  std::int64_t maxStorageBytes = 0;  // cap for completed downloads; 0 or less: none
  bool notifyOnComplete = true;
  std::int64_t maxQueueItems = 10;  // unfinished jobs allowed; below 1: no limit

  // account_id must be an integer; a flag is on only when it holds 1, NULL columns read as the
  // defaults.
  static OfflineDownloadSettings fromMap(const support::sqlite::Row& row);
  static OfflineDownloadSettings defaults(std::int64_t accountId);

  bool operator==(const OfflineDownloadSettings&) const = default;
};

}  // namespace tarvio::offline
