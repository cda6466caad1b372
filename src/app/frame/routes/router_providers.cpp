/*
 * Wires the route table, the redirect rule and the change signal into one router. A change of
 * session or gate reaches the notifier, the router then asks the redirect callback, and the
 * callback gathers fresh input for the pure rule. The home flag lives outside the router, so
 * building another router does not set it again.
 */
#include "frame/routes/router_providers.h"

#include "frame/routes/app_redirect.h"
#include "frame/routes/app_routes.h"
#include "frame/session/auth_providers.h"
#include "frame/startup/startup_providers.h"
#include "support/state/shared_with.h"

namespace tarvio::frame {

using support::state::Ref;

// A function-local static is set to true once, at the first call, and handed out by reference so
// that the redirect can clear it.
bool& processHomeOnceFlag() {
  static bool flag = true;
  return flag;
}

const support::state::Provider<bool*> homeOnceFlagProvider("homeOnceFlagProvider", [](Ref&) {
  return &processHomeOnceFlag();
});

const support::state::Provider<std::shared_ptr<RouterNotifier>> routerNotifierProvider(
    "routerNotifierProvider",
    [](Ref& ref) { return std::make_shared<RouterNotifier>(ref.container()); });

const support::state::Provider<std::shared_ptr<support::router::Router>> appRouterProvider(
    "appRouterProvider", [](Ref& ref) {
      auto notifier = ref.watch(routerNotifierProvider);
      bool* homeOnce = ref.read(homeOnceFlagProvider);
      auto& c = ref.container();
      // The three states are read on each call, not captured, so every decision uses the values of
      // that moment.
      auto redirect = [&c, homeOnce](const support::router::RedirectRequest& request) {
        const auto input =
            AppRedirect::inputOf(c.read(authProvider), c.read(contentCacheReadyProvider),
                                 c.read(splashExitReadyProvider));
        return AppRedirect::redirect(input, request.path, *homeOnce);
      };
      auto router = std::make_unique<support::router::Router>(
          AppRoutes::table(), AppRoutes::kInitialLocation, redirect, notifier.get());
      // The router was given only a raw pointer to the notifier, so the shared owner is handed on
      // together with the router.
      return support::state::sharedWith(std::move(router), notifier);
    });

}  // namespace tarvio::frame
