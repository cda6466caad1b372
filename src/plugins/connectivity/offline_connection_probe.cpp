/*
 * Adapts the connectivity service to the callback the downloads use, translating one enum into the
 * other.
 */
#include "plugins/connectivity/offline_connection_probe.h"

namespace tarvio::plugins {

offline::OfflineConnectionProbe offlineConnectionProbe(const Connectivity* connectivity) {
  // The network is read at each call, not when the probe is made. The lambda keeps the bare
  // pointer, so a non-null service must outlive the probe.
  return [connectivity] {
    if (connectivity == nullptr) return offline::OfflineConnection::other;
    switch (connectivity->current()) {
      case ConnectionKind::none:
        return offline::OfflineConnection::none;
      case ConnectionKind::wifi:
        return offline::OfflineConnection::wifi;
      case ConnectionKind::ethernet:
        return offline::OfflineConnection::ethernet;
      case ConnectionKind::mobile:
        return offline::OfflineConnection::mobile;
      case ConnectionKind::other:
        // Leaves the switch for the shared fallback below, which also gives the lambda a result
        // for a value outside the enum.
        break;
    }
    return offline::OfflineConnection::other;
  };
}

}  // namespace tarvio::plugins
