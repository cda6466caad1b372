#pragma once

#include <memory>

#include "frame/routes/router_notifier.h"
#include "support/router/router.h"
#include "support/state/provider.h"

namespace tarvio::frame {

// The one-shot home flag of this process, set at start and cleared by the redirect.
bool& processHomeOnceFlag();

extern const support::state::Provider<std::shared_ptr<RouterNotifier>> routerNotifierProvider;
// The router, built once; it starts at "/".
extern const support::state::Provider<std::shared_ptr<support::router::Router>> appRouterProvider;
// Where the redirect keeps its one-shot flag (tests give each container its own).
extern const support::state::Provider<bool*> homeOnceFlagProvider;

}  // namespace tarvio::frame
