#pragma once

#include "offline/offline_connection.h"
#include "plugins/connectivity/connectivity.h"

namespace tarvio::plugins {

// The downloads' question "which network is this?" answered by the plug-in's service; without
// one the connection counts as working, of unknown medium.
offline::OfflineConnectionProbe offlineConnectionProbe(const Connectivity* connectivity);

}  // namespace tarvio::plugins
