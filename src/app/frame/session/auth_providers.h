#pragma once

#include <memory>

#include "frame/common/service_providers.h"
#include "frame/session/auth_notifier.h"
#include "panel/auth_repository.h"
#include "support/state/state_notifier_provider.h"

namespace tarvio::frame {

// The account session repository over the panel client, timed by the process-wide tracker.
extern const ServiceProvider<panel::AuthRepository> authRepositoryProvider;
// The session state, for the life of the container.
extern const support::state::StateNotifierProvider<AuthNotifier> authProvider;

}  // namespace tarvio::frame
