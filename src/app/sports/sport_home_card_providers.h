#pragma once

#include <optional>
#include <vector>

#include "sports/sports_event.h"
#include "support/state/provider_override.h"

namespace tarvio::sports {

// The home sport card's providers over the sports cache, as overrides of the frame's least
// ones: the featured live match on one of the user's channels (stale scores allowed), and in the
// World Cup window the number of its matches being played. Neither depends on the hub's session
// nor asks the network.
std::vector<support::state::ProviderOverride> sportHomeCardOverrides();

// 30 with score and minute, 20 score only, 10 minute only; +15 for the Romanian league, +12 once
// for the World Cup or the Champions League.
int _featuredLiveScore(const SportsEvent& event);
// The live event of the highest score (the first of equals); none for an empty list.
std::optional<SportsEvent> _pickFeaturedLive(const std::vector<SportsEvent>& events);

}  // namespace tarvio::sports
