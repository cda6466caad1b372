#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "support/state/provider_container.h"
#include "support/state/state_notifier_provider.h"

namespace tarvio::frame {

// The sports hub's tabs, in the tab bar's order.
enum class SportsHubTab { liveNow, programToday, competitions, standings };

// The tab's word in the hub's diagnostics lines ("liveNow", "programToday", …).
std::string_view sportsHubTabName(SportsHubTab tab);

// Where the hub puts the focus back after a playback it launched. Immutable.
struct SportHubReturnContext {
  SportsHubTab tab = SportsHubTab::liveNow;
  std::string eventId{};
  int index = 0;              // the item's place, when no item of that event is found
  double scrollOffset = 0.0;  // the grid's or list's scroll offset to restore
  bool fromMatchCenter = false;

  bool operator==(const SportHubReturnContext&) const = default;
};

// Set by the sports hub before it opens the live player (the place to go back to); the player
// then hands its return to the hub instead of the live TV screen. The hub clears it after its
// restore.
extern const support::state::StateProvider<std::optional<SportHubReturnContext>>
    sportHubPendingReturnProvider;
void markSportHubPendingReturn(support::state::ProviderContainer& c, SportHubReturnContext context);
void clearSportHubPendingReturn(support::state::ProviderContainer& c);

// Raised when the player closes on a session that came from the sports hub; lowered by the hub.
extern const support::state::StateProvider<bool> sportHubReturnFocusProvider;
void requestSportHubReturnFocus(support::state::ProviderContainer& c);

}  // namespace tarvio::frame
