#include "plugins/connectivity/connectivity.h"

#include <QNetworkInformation>

namespace tarvio::plugins {

Connectivity::Connectivity() { QNetworkInformation::loadDefaultBackend(); }

ConnectionKind Connectivity::current() const {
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
