#pragma once

#include <memory>

#include "settings/user_sync_notifier.h"
#include "settings/user_sync_service.h"
#include "support/state/provider.h"
#include "support/state/provider_container.h"
#include "support/state/state_notifier_provider.h"

namespace tarvio::settings {

// The sync service's settings: the operator's sync addresses and the push delay (tests shrink
// them).
extern const support::state::Provider<UserSyncServiceOptions> userSyncOptionsProvider;
// The one sync service of the container, over its database and secure store.
extern const support::state::Provider<std::shared_ptr<UserSyncService>> userSyncServiceProvider;
// The sync state; binds the signed-in account to the service and unbinds it at sign-out.
extern const support::state::StateNotifierProvider<UserSyncNotifier> userSyncProvider;

// Makes the container's sync state and sends the stores' changes to its service (the program's
// container, once at its start).
void attachUserSync(support::state::ProviderContainer& container);

}  // namespace tarvio::settings
