/*
 * The notices have empty bodies, so a caller can send them without first asking whether the
 * platform shows any.
 */
#include "offline/offline_download_notifications.h"

namespace tarvio::offline {

void OfflineDownloadNotifications::showProgress(std::int64_t, std::int64_t, int,
                                                std::int64_t) const {}
void OfflineDownloadNotifications::showCompleted(std::int64_t) const {}
void OfflineDownloadNotifications::showFailed(std::int64_t) const {}
void OfflineDownloadNotifications::clearProgress() const {}

}  // namespace tarvio::offline
