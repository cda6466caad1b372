/*
 * Carries the way back from the player to the sports hub in two container-wide states: the place
 * to restore and a focus request. The helper functions write them through the container's
 * notifiers, so the two screens need no reference to each other.
 */
#include "frame/sports/sport_hub_return_providers.h"

#include <utility>

namespace tarvio::frame {

std::string_view sportsHubTabName(SportsHubTab tab) {
  switch (tab) {
    case SportsHubTab::liveNow:
      return "liveNow";
    case SportsHubTab::programToday:
      return "programToday";
    case SportsHubTab::competitions:
      return "competitions";
    case SportsHubTab::standings:
      return "standings";
  }
  // Reached only by a value outside the enum.
  return "liveNow";
}

const support::state::StateProvider<std::optional<SportHubReturnContext>>
    sportHubPendingReturnProvider("sportHubPendingReturnProvider",
                                  std::optional<SportHubReturnContext>{});

void markSportHubPendingReturn(support::state::ProviderContainer& c,
                               SportHubReturnContext context) {
  // Replaces any earlier context; only the latest launch can be returned to.
  c.notifier(sportHubPendingReturnProvider).set(std::move(context));
}

void clearSportHubPendingReturn(support::state::ProviderContainer& c) {
  // Empty is distinct from a default context, which would mean the first item of liveNow.
  c.notifier(sportHubPendingReturnProvider).set(std::nullopt);
}

const support::state::StateProvider<bool> sportHubReturnFocusProvider("sportHubReturnFocusProvider",
                                                                      false);

void requestSportHubReturnFocus(support::state::ProviderContainer& c) {
  c.notifier(sportHubReturnFocusProvider).set(true);
}

}  // namespace tarvio::frame
