/*
 * Keeps the backend selector in step with the signed-in session, and serves playback failover and
 * the route badge from that selector. Sign-ins, the adaptive switch, route catalogue updates and
 * the refresh tick all lead to one configuring coroutine. Runs of it can overlap, so each checks
 * after its waits that it is still the current one before it goes on. Failover asks the selector
 * to move and returns playback URLs for the session, while the badge follows the active backend
 * through a listener.
 */
#include "frame/backend/iptv_backend_providers.h"

#include <exception>
#include <utility>

#include <QPointer>

#include "frame/backend/iptv_server_base_url_provider.h"
#include "frame/common/frame_log.h"
#include "frame/common/service_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/startup/startup_providers.h"
#include "panel/backend/iptv_backend_catalog.h"
#include "panel/backend/iptv_route_catalog_notifier.h"
#include "panel/backend/iptv_route_catalog_resolver.h"
#include "panel/backend/route_selector_ui.h"
#include "playback/global_playback_gate.h"
#include "support/log/redact.h"

namespace tarvio::frame {

using support::state::ProviderContainer;
using support::state::Ref;

namespace {

bool adaptiveOn(ProviderContainer& c) {
  return c.read(appPreferencesProvider).preferences.adaptiveBackendEnabled;
}

// Whether a configuring run may go on after an await: the selector lives (checked first: it goes
// with the container), no newer run or sign-out came, and the account and the switch are the same.
bool stillCurrent(ProviderContainer& c, const QPointer<ObservedBackendSelector>& selector,
                  std::uint64_t run, std::int64_t accountId) {
  if (!selector || !selector->isCurrentSync(run) || !adaptiveOn(c)) return false;
  const auto auth = c.read(authProvider);
  return auth.status == AuthStatus::authenticated && auth.session &&
         auth.session->account.id == accountId;
}

// The session and the guarded pointer are taken by value, so they live in the coroutine's frame
// however long it waits. The container is a plain reference: after an await it may be read only
// once the selector is known to live.
QCoro::Task<void> syncSelector(ProviderContainer& c, QPointer<ObservedBackendSelector> selector,
                               panel::AccountSession session) {
  const bool adaptive = adaptiveOn(c);
  // Taken before the switch is checked, so turning the switch off also overtakes a run that is
  // still waiting. If run 3 waits in load() when run 4 begins, run 3 fails its next stillCurrent
  // check and stops.
  const auto run = selector->beginSync();
  selector->setEnabled(adaptive);
  if (!adaptive) co_return;
  auto userAgent = c.read(userAgentServiceProvider);
  auto routes = c.read(iptvRoutesCacheDaoProvider);
  auto catalogue = c.read(backendCatalogueProvider);
  const auto accountId = session.account.id;
  co_await userAgent->load();
  if (!stillCurrent(c, selector, run, accountId)) co_return;
  // Only the account's server, the cached routes, the session's endpoints and the operator's
  // backends ever receive the credentials.
  auto given = session.endpoints;
  auto resolving = panel::IptvRouteCatalogResolver::resolveForAbs(*routes, std::move(given),
                                                                  std::move(catalogue));
  auto endpoints = co_await std::move(resolving);
  // Checked again because the account can change while the routes resolve; without this the
  // selector could be configured with the credentials of the earlier session.
  if (!stillCurrent(c, selector, run, accountId)) co_return;
  if (endpoints.empty()) endpoints = panel::IptvRouteCatalogResolver::emergencyOnly();
  // A reference into the coroutine's own copy of the session, so it stays valid through the await
  // below.
  const auto& info = session.auth.userInfo;
  auto configuring =
      selector->configureForAccount(accountId, session.account.serverUrl, info.password,
                                    std::move(endpoints), userAgent->resolve(), info.username);
  co_await std::move(configuring);
}

// Runs a task nobody waits for and logs its failure, which would otherwise go unseen. The lambda
// captures nothing and takes the task as a parameter, because captures would die with the lambda
// at the end of the statement while the coroutine may still be suspended. `what` is kept as a bare
// pointer, so it must outlive the task; the callers pass literals.
void startLogged(QCoro::Task<void> task, const char* what) {
  [](QCoro::Task<void> t, const char* w) -> QCoro::Task<void> {
    try {
      co_await std::move(t);
    } catch (const std::exception& e) {
      qCWarning(lcFrameSettings).noquote()
          << QString::fromUtf8(w) +
                 " failed: " + QString::fromStdString(support::log::redact(e.what()));
    }
  }(std::move(task), what);
}

void syncForCurrentSession(ProviderContainer& c, ObservedBackendSelector* selector) {
  const auto auth = c.read(authProvider);
  if (auth.status != AuthStatus::authenticated || !auth.session) return;
  // A QCoro task starts at once, so the new run has already overtaken the earlier one when this
  // call returns, even if its slower steps are still to come.
  startLogged(syncSelector(c, QPointer<ObservedBackendSelector>(selector), *auth.session),
              "backend selector configuration");
}

std::optional<int> roundTripOf(const panel::BackendSelectorService& selector) {
  const auto health = selector.activeHealth();
  if (!health) return std::nullopt;
  // The first measurement present wins, in this order: with apiRttMs empty, connectMs 40 and rttMs
  // 90 the result is 40. With none of them set there is no round trip to show.
  for (const auto& ms : {health->apiRttMs, health->connectMs, health->rttMs}) {
    if (ms) return static_cast<int>(*ms);
  }
  return std::nullopt;
}

}  // namespace

const support::state::Provider<std::shared_ptr<panel::BackendProber>> backendProberProvider(
    "backendProberProvider", [](Ref& ref) {
      return std::make_shared<panel::BackendProber>(nullptr, panel::BackendProbeLimits{},
                                                    *ref.watch(clockProvider));
    });

const support::state::Provider<std::vector<panel::IptvBackendEndpoint>> backendCatalogueProvider(
    "backendCatalogueProvider", [](Ref&) { return panel::IptvBackendCatalog::builtIn(); });

const support::state::ChangeNotifierProvider<ObservedBackendSelector>
    backendSelectorServiceProvider("backendSelectorServiceProvider", [](Ref& ref) {
      auto& c = ref.container();
      // The dependencies are read, not watched, so a change in one does not replace the selector,
      // whose address the listeners here and the badge hold on to.
      auto database = ref.read(databaseHelperProvider);
      auto selector = std::make_unique<ObservedBackendSelector>(
          [] {
            // True while a player of some kind is active.
            return playback::GlobalPlaybackGate::instance().activeKind() !=
                   playback::ActivePlayerKind::none;
          },
          *database, ref.read(backendProberProvider), ref.read(backendCatalogueProvider),
          *ref.read(clockProvider));
      // Stays valid after the return, since handing on the unique_ptr does not move the object
      // itself.
      auto* raw = selector.get();
      // Both connections end with the selector.
      QObject::connect(&playback::GlobalPlaybackGate::instance(),
                       &playback::GlobalPlaybackGate::changed, raw,
                       &panel::BackendSelectorService::syncPlaybackLockFromGate);
      QObject::connect(&panel::IptvRouteCatalogNotifier::instance(),
                       &panel::IptvRouteCatalogNotifier::updated, raw,
                       [&c, raw] { syncForCurrentSession(c, raw); });
      ref.listen(
          authProvider, [&c, raw](const std::optional<AuthState>& previous, const AuthState& next) {
            if (next.status == AuthStatus::authenticated && next.session) {
              startLogged(syncSelector(c, QPointer<ObservedBackendSelector>(raw), *next.session),
                          "backend selector configuration");
              return;
            }
            // Reached for each state that is not authenticated with a session, not just a
            // sign-out. Waiting runs are dropped before the clearing starts, so none of them
            // configures the selector again afterwards.
            raw->dropSyncs();
            // The account to clear comes from the previous state, as the new one may carry no
            // session.
            if (previous && previous->session) {
              startLogged(raw->clearForAccount(previous->session->account.id),
                          "backend selector clear");
            }
            // Does not wait for the clearing, which may still be under way.
            raw->setEnabled(false);
          });
      // Only the first published state and changes of the switch configure again: the
      // browse memory is saved on every move and must not start probe runs.
      ref.listen(appPreferencesProvider,
                 [&c, raw](const std::optional<AppPreferencesState>& previous,
                           const AppPreferencesState& next) {
                   if (next.isLoading) return;
                   // Going from loading to loaded passes even with an unchanged switch, and so
                   // does a first notification without a previous state. Loaded to loaded passes
                   // only when the switch differs.
                   if (previous && !previous->isLoading &&
                       previous->preferences.adaptiveBackendEnabled ==
                           next.preferences.adaptiveBackendEnabled) {
                     return;
                   }
                   syncForCurrentSession(c, raw);
                 });
      ref.listen(iptvRouteCatalogRefreshTickProvider,
                 [&c, raw](const std::optional<int>& previous, int next) {
                   // An empty previous value compares unequal to a number, so it also starts a
                   // run; 1 to 2 does, 2 to 2 does not.
                   if (previous != next) syncForCurrentSession(c, raw);
                 });
      // Covers a session that was there before the selector. The pointer is passed in directly
      // because the provider is still being built and cannot be read yet.
      syncForCurrentSession(c, raw);
      return selector;
    });

const support::state::StateProvider<int> iptvRouteCatalogRefreshTickProvider(
    "iptvRouteCatalogRefreshTickProvider", 0);

// The number has no meaning of its own; its change is what makes the selector's listener configure
// again.
void bumpIptvRouteCatalogRefresh(ProviderContainer& c) {
  c.notifier(iptvRouteCatalogRefreshTickProvider).update([](int tick) { return tick + 1; });
}

QCoro::Task<std::optional<data::PlaybackUrls>> tryIptvBackendPlaybackFailover(ProviderContainer& c,
                                                                              std::string reason) {
  if (!adaptiveOn(c)) co_return std::nullopt;
  // Guarded because the selector can go while the failover is awaited.
  QPointer<ObservedBackendSelector> selector = c.read(backendSelectorServiceProvider);
  const bool switched = co_await selector->failoverOnPlaybackError(std::move(reason));
  // The selector is tested before the container is read again, as the two go together. The session
  // is then read afresh, since a sign-out may have come during the wait.
  if (!switched || !selector) co_return std::nullopt;
  const auto auth = c.read(authProvider);
  if (!auth.session) co_return std::nullopt;
  const auto& info = auth.session->auth.userInfo;
  // Read after the move; without a base URL the account's own server is used.
  auto base = c.read(iptvServerBaseUrlProvider).value_or(auth.session->account.serverUrl);
  co_return data::PlaybackUrls(std::move(base), info.username, info.password);
}

const support::state::Provider<std::chrono::milliseconds> routeIndicatorHideDelayProvider(
    "routeIndicatorHideDelayProvider", [](Ref&) { return RouteIndicatorNotifier::kHideAfter; });

// The selector is read, not watched: a rebuild on each of its changes would drop the badge.
const support::state::StateNotifierProvider<RouteIndicatorNotifier> routeIndicatorProvider(
    "routeIndicatorProvider", [](Ref& ref) {
      auto notifier =
          std::make_unique<RouteIndicatorNotifier>(ref.watch(routeIndicatorHideDelayProvider));
      auto& c = ref.container();
      auto* selector = ref.read(backendSelectorServiceProvider);
      // Starts as the backend active now, so the badge waits for a real change. With "a"
      // remembered, a notification with "a" active shows nothing, while "b" is remembered and
      // shown.
      auto remembered = std::make_shared<std::optional<std::string>>(selector->activeBackendId());
      auto* badge = notifier.get();
      const auto listener = selector->addListener([&c, selector, remembered, badge] {
        const auto& active = selector->activeBackendId();
        // Returns before anything is remembered, so going from "a" to no backend and back to "a"
        // shows no badge.
        if (!adaptiveOn(c) || !active || active == *remembered) return;
        *remembered = active;
        const int position = panel::RouteSelectorUi::index1(selector->endpoints(), *active);
        // A backend without a position of at least 1 gets no badge, though it is already
        // remembered.
        if (position >= 1) badge->show(roundTripOf(*selector), position);
      });
      // The selector may go first: its node can be younger than this one.
      ref.onDispose([watched = QPointer<ObservedBackendSelector>(selector), listener] {
        if (watched) watched->removeListener(listener);
      });
      return notifier;
    });

// Shows the badge on request for the backend in use, even if it has not changed, and leaves the
// listener's remembered backend alone.
void showRouteIndicatorFromRef(ProviderContainer& c) {
  if (!adaptiveOn(c)) return;
  const auto* selector = c.read(backendSelectorServiceProvider);
  const int position = panel::RouteSelectorUi::index1(selector->endpoints(),
                                                      selector->activeBackendId().value_or(""));
  if (position <= 0) return;
  c.notifier(routeIndicatorProvider).show(roundTripOf(*selector), position);
}

}  // namespace tarvio::frame
