#pragma once

#include <vector>

#include <QCoro/QCoroTask>

#include "panel/backend/iptv_backend_endpoint.h"
#include "panel/backend/store/iptv_routes_cache_dao.h"

namespace tarvio::panel {

// Picks the backend list the selector works with.
class IptvRouteCatalogResolver {
 public:
  // The cached routes when there are any; else the account's list completed from the built-in
  // catalogue; else the built-in catalogue. Database errors reach the caller.
  static QCoro::Task<std::vector<IptvBackendEndpoint>> resolveForAbs(
      panel::IptvRoutesCacheDao& dao, std::vector<IptvBackendEndpoint> accountEndpoints);
  static QCoro::Task<std::vector<IptvBackendEndpoint>> resolveForAbs(
      panel::IptvRoutesCacheDao& dao, std::vector<IptvBackendEndpoint> accountEndpoints,
      std::vector<IptvBackendEndpoint> catalogue);
  // The configured emergency backends, for when resolving yields nothing at all.
  static std::vector<IptvBackendEndpoint> emergencyOnly();
};

}  // namespace tarvio::panel
