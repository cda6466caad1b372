#pragma once

#include <memory>

#include "settings/app_update_notifier.h"
#include "settings/app_update_repository.h"
#include "support/state/provider.h"
#include "support/state/state_notifier_provider.h"

namespace tarvio::settings {

// The update repository of the container, over its database.
extern const support::state::Provider<std::shared_ptr<AppUpdateRepository>>
    appUpdateRepositoryProvider;
// The update state; lives as long as the container.
extern const support::state::StateNotifierProvider<AppUpdateNotifier> appUpdateProvider;

}  // namespace tarvio::settings
