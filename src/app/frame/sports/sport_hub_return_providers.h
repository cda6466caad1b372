#pragma once

#include <optional>
#include <string>

#include "support/state/provider_container.h"
#include "support/state/state_notifier_provider.h"

namespace tarvio::frame {

// Set by the sports hub before it opens the live player (the place to go back to); the player
// then hands its return to the hub instead of the live TV screen.
extern const support::state::StateProvider<std::optional<std::string>>
    sportHubPendingReturnProvider;
// Raised when the player closes on a session that came from the sports hub.
extern const support::state::StateProvider<bool> sportHubReturnFocusProvider;
void requestSportHubReturnFocus(support::state::ProviderContainer& c);

}  // namespace tarvio::frame
