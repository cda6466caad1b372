#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/records/playback_urls.h"
#include "frame/backend/observed_backend_selector.h"
#include "frame/backend/route_indicator_notifier.h"
#include "panel/backend/backend_prober.h"
#include "panel/backend/iptv_backend_endpoint.h"
#include "support/state/change_notifier_provider.h"
#include "support/state/provider.h"
#include "support/state/provider_container.h"
#include "support/state/state_notifier_provider.h"

namespace tarvio::frame {

// The prober and the built-in backends of the selector (tests put loopback ones).
extern const support::state::Provider<std::shared_ptr<panel::BackendProber>> backendProberProvider;
extern const support::state::Provider<std::vector<panel::IptvBackendEndpoint>>
    backendCatalogueProvider;

// The one backend selector, configured for the signed-in account while adaptive selection is on,
// cleared and disabled when the session goes. Watchers rebuild on every change of it.
extern const support::state::ChangeNotifierProvider<ObservedBackendSelector>
    backendSelectorServiceProvider;
// Raised when a new route catalogue was stored: the selector is configured again.
extern const support::state::StateProvider<int> iptvRouteCatalogRefreshTickProvider;
void bumpIptvRouteCatalogRefresh(support::state::ProviderContainer& c);

// After a playback error: the addresses of the next good backend, or none when adaptive
// selection is off, no other backend is usable or no one is signed in.
QCoro::Task<std::optional<data::PlaybackUrls>> tryIptvBackendPlaybackFailover(
    support::state::ProviderContainer& c, std::string reason);

extern const support::state::Provider<std::chrono::milliseconds> routeIndicatorHideDelayProvider;
// The route badge: shown when the active backend changes to one of the list, or on request.
extern const support::state::StateNotifierProvider<RouteIndicatorNotifier> routeIndicatorProvider;
// Shows the badge for the active backend (the players, once per screen after the first start).
void showRouteIndicatorFromRef(support::state::ProviderContainer& c);

}  // namespace tarvio::frame
