#pragma once

#include <QLoggingCategory>

namespace tarvio::offline {

// The offline download queue and transfers ("OfflineDownload").
Q_DECLARE_LOGGING_CATEGORY(lcOfflineDownload)

}  // namespace tarvio::offline
