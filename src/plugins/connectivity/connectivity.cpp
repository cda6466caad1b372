#include "plugins/connectivity/connectivity.h"

#include <QNetworkInformation>

namespace tarvio::plugins {

ConnectionKind Connectivity::current() const {
  // Loaded on first use, not at registration: the backend's plug-in and its D-Bus round trip
  // would delay the first frame, and nothing asks before the downloads do.
  if (QNetworkInformation::instance() == nullptr) {
    QNetworkInformation::loadDefaultBackend();
  }
  const QNetworkInformation* info = QNetworkInformation::instance();
  if (info == nullptr) {
    return ConnectionKind::other;
  }
  if (info->reachability() == QNetworkInformation::Reachability::Disconnected) {
    return ConnectionKind::none;
  }
  switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::WiFi:
      return ConnectionKind::wifi;
    case QNetworkInformation::TransportMedium::Ethernet:
      return ConnectionKind::ethernet;
    case QNetworkInformation::TransportMedium::Cellular:
      return ConnectionKind::mobile;
    default:
      return ConnectionKind::other;
  }
}

void registerConnectivityPlugin(PluginRegistrar& registrar) {
  registrar.publish(std::make_unique<Connectivity>());
}

}  // namespace tarvio::plugins
