#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/local/database_helper.h"
#include "panel/backend/iptv_backend_endpoint.h"
#include "panel/backend/store/iptv_routes_cache_meta.h"
#include "support/time/clock.h"

namespace tarvio::panel {

// The cached route catalogue of the operator panel: iptv_routes_cache and its single meta row.
// Catches nothing: a database error fails the returned task.
class IptvRoutesCacheDao {
 public:
  static constexpr const char* kSource = "panel_api";

  explicit IptvRoutesCacheDao(data::DatabaseHelper& helper = data::DatabaseHelper::instance(),
                              const support::Clock& clock = support::Clock::system());

  // In one transaction: every cached route is replaced by the given routes with a usable host
  // (sort_index 0, 1, ... over those), and the meta row by the version, the panel's update time
  // and now. Two routes with one id fail it and leave the previous catalogue.
  QCoro::Task<void> replaceCatalog(std::vector<IptvBackendEndpoint> routes,
                                   std::int64_t routesVersion,
                                   std::optional<std::string> serverUpdatedAt);
  QCoro::Task<std::optional<IptvRoutesCacheMeta>> loadMeta();
  // The cached routes with a usable host, by sort_index.
  QCoro::Task<std::vector<IptvBackendEndpoint>> loadEnabledRoutes();

 private:
  data::DatabaseHelper& m_helper;  // borrowed
  const support::Clock& m_clock;
};

}  // namespace tarvio::panel
