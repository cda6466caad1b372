#pragma once

#include <memory>
#include <vector>

#include <QCoro/QCoroTask>

#include "catalogue/live_repository.h"
#include "data/records/live_stream.h"
#include "sports/sport_hub_iptv_matcher.h"
#include "support/state/future_provider.h"

namespace tarvio::sports {

// The user's channels that may carry a match, each stream once, from the cached live lists:
// empty outside the hub's session or without an account. Kept while the session is active.
extern const support::state::FutureProvider<std::vector<data::LiveStream>>
    sportHubIptvChannelsProvider;
// The live tab's matches of events to those channels, by event id: empty outside the session,
// on another tab, without events or channels, and when the matching fails.
extern const support::state::FutureProvider<SportHubIptvMatcher::Matches>
    sportHubLiveIptvMatchesProvider;

// The channels of the sport categories in category order, then the broadcasters of every
// category up to the all-channels list (which holds the rest), each stream id once. A category
// whose read fails is skipped; a failed category list gives none. Reads the lists as the live
// repository does: from its cache, from the panel for a list it does not hold.
QCoro::Task<std::vector<data::LiveStream>> _sportChannelsFromCategoryCache(
    std::shared_ptr<catalogue::LiveRepository> liveRepository);
// A general broadcaster that shows matches (Antena 1, Pro TV, the BBC, …), by name.
bool _isBroadcastSportChannel(const data::LiveStream& stream);

}  // namespace tarvio::sports
