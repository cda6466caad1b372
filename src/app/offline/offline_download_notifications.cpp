#include "offline/offline_download_notifications.h"

namespace tarvio::offline {

OfflineDownloadNotifications& OfflineDownloadNotifications::instance() {
  // One per process, as the platform's notification service is; it holds nothing but its flag.
  static OfflineDownloadNotifications notifications;
  return notifications;
}

void OfflineDownloadNotifications::showProgress(std::int64_t, std::int64_t, int,
                                                std::int64_t) const {}
void OfflineDownloadNotifications::showCompleted(std::int64_t) const {}
void OfflineDownloadNotifications::showFailed(std::int64_t) const {}
void OfflineDownloadNotifications::clearProgress() const {}

}  // namespace tarvio::offline
