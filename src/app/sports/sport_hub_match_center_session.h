#pragma once

#include "frame/sports/sport_hub_return_providers.h"
#include "sports/sports_event.h"

namespace tarvio::sports {

// The open match center: the event, the tab whose grid or list opened it, the item's place there
// and the scroll offset at that moment (0 when the view had none yet). Immutable.
struct SportHubMatchCenterSession {
  SportsEvent event{};
  frame::SportsHubTab tab = frame::SportsHubTab::liveNow;
  int index = 0;
  double scrollOffset = 0.0;

  bool operator==(const SportHubMatchCenterSession&) const = default;
};

}  // namespace tarvio::sports
