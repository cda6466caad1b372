#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

#include "data/local/database_helper.h"
#include "panel/backend/store/iptv_routes_cache_dao.h"
#include "panel/operator/panel_sync_api_client.h"
#include "support/time/clock.h"

namespace tarvio::panel {

// What a catalogue fetch is asked: a forced one fetches whatever the cache holds; a server
// version newer than the cached one fetches a cache younger than 24 h.
struct RouteCatalogFetchOptions {
  bool force = false;
  std::optional<std::int64_t> serverRoutesVersion = std::nullopt;
};

// Keeps the cached route catalogue fresh: fetches it when the cache is missing, older than 24 h
// or older than a version the caller knows of, with the weak entity tag of the cached version,
// and replaces the cache only with a non-empty list. One fetch at a time in the whole process:
// a call that arrives while one runs shares its result. Short-lived: made per call; UI thread.
class IptvRouteCatalogSync {
 public:
  static constexpr std::int64_t kMaxAgeMs = 86'400'000;

  explicit IptvRouteCatalogSync(PanelSyncConfig config = PanelSyncConfig(),
                                PanelSyncTimeouts timeouts = {},
                                data::DatabaseHelper& helper = data::DatabaseHelper::instance(),
                                const support::Clock& clock = support::Clock::system());

  // True when a new catalogue was stored. Never fails: every failure is logged and gives false,
  // the cache staying as it was.
  QCoro::Task<bool> fetchIfNeeded(RouteCatalogFetchOptions options = {});

  // The weak entity tag of a cached version: W/"<version>".
  static std::string weakTag(std::int64_t version);

 private:
  QCoro::Task<bool> fetchIfNeededImpl(RouteCatalogFetchOptions options);

  PanelSyncApiClient m_client;
  panel::IptvRoutesCacheDao m_dao;
  const support::Clock& m_clock;
};

}  // namespace tarvio::panel
