/*
 * Refreshes the cached route catalogue through a process-wide slot that admits one fetch at a
 * time. The first caller fills the slot and runs the fetch; callers arriving meanwhile wait on the
 * same record and get its result. The fetch reads the cached version and age, decides whether to
 * ask the server, stores a non-empty answer and then signals the notifier.
 */
#include "panel/backend/iptv_route_catalog_sync.h"

#include <vector>

#include "panel/backend/backend_log.h"
#include "panel/backend/iptv_route_catalog_notifier.h"
#include "support/coro/wakeup.h"
#include "support/log/redact.h"

namespace tarvio::panel {

namespace {

// The one fetch in flight in the process and those who wait for its result.
struct InFlight {
  std::vector<std::shared_ptr<support::Wakeup>> waiters;
  bool result = false;

  // The self parameter keeps the record alive in the waiting coroutine after the slot is cleared
  // and the fetching call has ended.
  QCoro::Task<bool> wait(std::shared_ptr<InFlight> self) {
    auto wakeup = std::make_shared<support::Wakeup>();
    waiters.push_back(wakeup);
    co_await *wakeup;
    co_return self->result;
  }
  void finish(bool value) {
    // Set before the wake-ups, because a waiter reads it as soon as it resumes.
    result = value;
    for (const auto& w : waiters) w->notify();
  }
};

std::shared_ptr<InFlight>& inFlight() {
  static std::shared_ptr<InFlight> slot;
  return slot;
}

}  // namespace

IptvRouteCatalogSync::IptvRouteCatalogSync(PanelSyncConfig config, PanelSyncTimeouts timeouts,
                                           data::DatabaseHelper& helper,
                                           const support::Clock& clock)
    : m_client(std::move(config), timeouts), m_dao(helper, clock), m_clock(clock) {}

std::string IptvRouteCatalogSync::weakTag(std::int64_t version) {
  return "W/\"" + std::to_string(version) + "\"";
}

QCoro::Task<bool> IptvRouteCatalogSync::fetchIfNeeded(RouteCatalogFetchOptions options) {
  // A joining call's own options are not looked at, not even force. No suspension lies between
  // this check and filling the slot, so two calls on the UI thread cannot both start a fetch.
  if (auto running = inFlight()) co_return co_await running->wait(running);
  auto mine = std::make_shared<InFlight>();
  inFlight() = mine;
  const bool stored = co_await fetchIfNeededImpl(options);
  // Cleared before the waiters wake, so one that calls again starts a new fetch instead of joining
  // the finished one.
  inFlight().reset();
  mine->finish(stored);
  co_return stored;
}

QCoro::Task<bool> IptvRouteCatalogSync::fetchIfNeededImpl(RouteCatalogFetchOptions options) {
  try {
    const auto meta = co_await m_dao.loadMeta();
    // With version 5 cached, a server version of 5 or lower ends here whatever the cache's age; 6
    // goes on.
    if (!options.force && options.serverRoutesVersion && meta &&
        meta->routesVersion >= *options.serverRoutesVersion) {
      qCInfo(lcRouteCatalogSync) << "skip fetch version" << meta->routesVersion;
      co_return false;
    }
    // Age alone decides only when no server version was given: 86'399'999 ms still counts as
    // fresh, 86'400'000 does not.
    if (!options.force && meta && meta->cachedAt > 0 &&
        m_clock.nowMs() - meta->cachedAt < kMaxAgeMs) {
      if (!options.serverRoutesVersion) co_return false;
      if (meta->routesVersion >= *options.serverRoutesVersion) co_return false;
    }
    std::optional<std::string> tag;
    // Sent for forced fetches too, so even those can end in "not modified" and return false.
    if (meta) tag = weakTag(meta->routesVersion);
    const auto payload = co_await m_client.fetchIptvRoutes(tag);
    if (!payload) {
      qCInfo(lcRouteCatalogSync) << "304 not modified";
      co_return false;
    }
    if (payload->routes.empty()) {
      qCInfo(lcRouteCatalogSync).noquote() << QString::fromUtf8("empty routes — keep cache");
      co_return false;
    }
    co_await m_dao.replaceCatalog(payload->routes, payload->routesVersion, payload->updatedAt);
    qCInfo(lcRouteCatalogSync).noquote() << "cached " + QString::number(payload->routes.size()) +
                                                " routes v" +
                                                QString::number(payload->routesVersion);
    // Signalled only after the store has finished, so a listener that reads the cache finds the
    // new routes.
    IptvRouteCatalogNotifier::instance().notifyCatalogUpdated();
    co_return true;
  } catch (const std::exception& e) {
    qCWarning(lcRouteCatalogSync).noquote()
        << "fetch failed: " + QString::fromStdString(support::log::redact(e.what()));
    co_return false;
  }
}

}  // namespace tarvio::panel
