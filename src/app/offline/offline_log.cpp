/*
 * Defines the logging category that the header only declares.
 */
#include "offline/offline_log.h"

namespace tarvio::offline {

Q_LOGGING_CATEGORY(lcOfflineDownload, "OfflineDownload")

}  // namespace tarvio::offline
