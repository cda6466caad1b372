#include "frame/sports/sport_hub_return_providers.h"

namespace tarvio::frame {

const support::state::StateProvider<std::optional<std::string>> sportHubPendingReturnProvider(
    "sportHubPendingReturnProvider", std::optional<std::string>{});

const support::state::StateProvider<bool> sportHubReturnFocusProvider("sportHubReturnFocusProvider",
                                                                      false);

void requestSportHubReturnFocus(support::state::ProviderContainer& c) {
  c.notifier(sportHubReturnFocusProvider).set(true);
}

}  // namespace tarvio::frame
