/*
 * Maps a row of the stored settings to the settings struct and builds the default settings of an
 * account.
 */
#include "offline/offline_download_settings.h"

#include "data/local/row_fields.h"
#include "support/sqlite/sqlite_error.h"

namespace tarvio::offline {

OfflineDownloadSettings OfflineDownloadSettings::fromMap(const support::sqlite::Row& row) {
  const auto accountId = data::rowInt(row, "account_id");
  if (!accountId) {
    throw support::sqlite::SqliteTypeError(
        "offline_download_settings.account_id is not an integer");
  }
  (void)data::rowInt(row, "updated_at");
  // The fallbacks below (on, 0, on, 10) match the struct's own initial values, so a NULL column
  // gives the same setting as defaults() does. Change both places together.
  OfflineDownloadSettings settings = defaults(*accountId);
  settings.wifiOnly = data::rowFlag(row, "wifi_only", true);
  settings.maxStorageBytes = data::rowInt(row, "max_storage_bytes").value_or(0);
  settings.notifyOnComplete = data::rowFlag(row, "notify_on_complete", true);
  settings.maxQueueItems = data::rowInt(row, "max_queue_items").value_or(10);
  return settings;
}

OfflineDownloadSettings OfflineDownloadSettings::defaults(std::int64_t accountId) {
  return OfflineDownloadSettings{.accountId = accountId};
}

}  // namespace tarvio::offline
