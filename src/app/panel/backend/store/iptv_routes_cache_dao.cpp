/*
 * Replaces and reads the cached route catalogue in SQLite. Routes and their meta row are written
 * in one transaction, so loadMeta describes the rows that loadEnabledRoutes returns. Both the
 * write and the read drop hosts that fail isUsableHost.
 */
#include "panel/backend/store/iptv_routes_cache_dao.h"

#include "support/sqlite/transaction.h"

namespace tarvio::panel {

IptvRoutesCacheDao::IptvRoutesCacheDao(data::DatabaseHelper& helper, const support::Clock& clock)
    : m_helper(helper), m_clock(clock) {}

QCoro::Task<void> IptvRoutesCacheDao::replaceCatalog(std::vector<IptvBackendEndpoint> routes,
                                                     std::int64_t routesVersion,
                                                     std::optional<std::string> serverUpdatedAt) {
  auto db = co_await m_helper.database();
  // Read once, so the rows' fetched_at and the meta row's cached_at carry the same time.
  const std::int64_t now = m_clock.nowMs();
  support::sqlite::Transaction tx(*db, support::sqlite::TransactionKind::immediate);
  db->exec("DELETE FROM iptv_routes_cache");
  std::int64_t sortIndex = 0;
  for (const auto& route : routes) {
    // A skipped route takes no sort_index: of A, an unusable B and C, A gets 0 and C gets 1.
    if (!IptvBackendEndpoint::isUsableHost(route.host)) continue;
    // A route without a label is stored with its id as label, and so comes back from
    // loadEnabledRoutes with a label set.
    db->execute(
        "INSERT INTO iptv_routes_cache (id, host, label, priority, sort_index, fetched_at) "
        "VALUES (?, ?, ?, ?, ?, ?)",
        route.id, route.host, route.label.value_or(route.id), route.priority, sortIndex++, now);
  }
  db->exec("DELETE FROM iptv_routes_cache_meta WHERE id = 1");
  db->execute(
      "INSERT INTO iptv_routes_cache_meta (id, routes_version, server_updated_at, cached_at, "
      "source) VALUES (1, ?, ?, ?, ?)",
      routesVersion, serverUpdatedAt, now, kSource);
  tx.commit();
}

QCoro::Task<std::optional<IptvRoutesCacheMeta>> IptvRoutesCacheDao::loadMeta() {
  auto db = co_await m_helper.database();
  auto stmt = db->prepare(
      "SELECT routes_version, cached_at FROM iptv_routes_cache_meta WHERE id = 1 LIMIT 1");
  // No row means no catalogue was stored, which callers can tell from a stored version of 0.
  if (!stmt.step()) co_return std::nullopt;
  co_return IptvRoutesCacheMeta{stmt.columnOptionalInt(0).value_or(0),
                                stmt.columnOptionalInt(1).value_or(0)};
}

QCoro::Task<std::vector<IptvBackendEndpoint>> IptvRoutesCacheDao::loadEnabledRoutes() {
  auto db = co_await m_helper.database();
  auto stmt = db->prepare(
      "SELECT id, host, label, priority FROM iptv_routes_cache ORDER BY sort_index ASC");
  std::vector<IptvBackendEndpoint> routes;
  while (stmt.step()) {
    // A null host becomes empty and the next line drops it; a null priority becomes 0.
    IptvBackendEndpoint e{stmt.columnText(0), stmt.columnOptionalText(1).value_or(""),
                          stmt.columnOptionalText(2), stmt.columnOptionalInt(3).value_or(0)};
    if (e.host.empty() || !IptvBackendEndpoint::isUsableHost(e.host)) continue;
    routes.push_back(std::move(e));
  }
  co_return routes;
}

}  // namespace tarvio::panel
