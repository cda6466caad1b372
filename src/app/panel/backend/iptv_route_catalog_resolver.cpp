/*
 * Chooses one source of backends in a fixed order: cached routes, then the account's list, then
 * the built-in catalogue. The first source that is not empty decides, and each choice is logged as
 * catalog_source. The emergency list stands apart: nothing here falls back to it, so the caller
 * has to ask for it.
 */
#include "panel/backend/iptv_route_catalog_resolver.h"

#include "data/config/operator_settings.h"
#include "panel/backend/backend_log.h"
#include "panel/backend/iptv_backend_catalog.h"

namespace tarvio::panel {

QCoro::Task<std::vector<IptvBackendEndpoint>> IptvRouteCatalogResolver::resolveForAbs(
    panel::IptvRoutesCacheDao& dao, std::vector<IptvBackendEndpoint> accountEndpoints) {
  co_return co_await resolveForAbs(dao, std::move(accountEndpoints), IptvBackendCatalog::builtIn());
}

// The lists are taken by value so that they live in the coroutine across the database wait; dao is
// a reference and must outlive the task.
QCoro::Task<std::vector<IptvBackendEndpoint>> IptvRouteCatalogResolver::resolveForAbs(
    panel::IptvRoutesCacheDao& dao, std::vector<IptvBackendEndpoint> accountEndpoints,
    std::vector<IptvBackendEndpoint> catalogue) {
  auto cached = co_await dao.loadEnabledRoutes();
  // Cached routes are returned as they are, without merging in account or built-in backends.
  if (!cached.empty()) {
    qCInfo(lcRouteCatalog).noquote()
        << "catalog_source=cache (" + QString::number(cached.size()) + ")";
    co_return cached;
  }
  if (!accountEndpoints.empty()) {
    qCInfo(lcRouteCatalog).noquote()
        << "catalog_source=account (" + QString::number(accountEndpoints.size()) + ")";
    co_return IptvBackendCatalog::mergeWithCatalog(accountEndpoints, catalogue);
  }
  qCInfo(lcRouteCatalog) << "catalog_source=embedded_merge";
  // Merging with an empty list still passes the catalogue through the host filter and the
  // duplicate check.
  co_return IptvBackendCatalog::mergeWithCatalog({}, catalogue);
}

std::vector<IptvBackendEndpoint> IptvRouteCatalogResolver::emergencyOnly() {
  qCInfo(lcRouteCatalog) << "catalog_source=emergency_seed";
  return IptvBackendCatalog::fromHosts(data::OperatorSettings::current().emergencyBackendHosts);
}

}  // namespace tarvio::panel
