#pragma once

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "data/records/live_stream.h"
#include "frame/home/home_genre_browse_notifier.h"
#include "support/state/async_notifier_provider.h"
#include "support/state/future_provider.h"
#include "support/state/provider.h"

namespace tarvio::frame {

// The account's most watched channels (at most three), for the home's live strip.
extern const support::state::FutureProvider<std::vector<data::LiveStream>>
    homeTrendingLiveStreamsProvider;
// Their ranks (1 = most watched) by canonical guide id, or "id:" and the stream id; kept alive
// and worked out again every period. Empty without a session.
extern const support::state::FutureProvider<std::map<std::string, int>>
    homeTrendingLiveRanksProvider;
// The period of the ranks (tests shorten it).
extern const support::state::Provider<std::chrono::milliseconds> homeTrendingRanksPeriodProvider;

// The home's genre rows; empty after each session change, loaded a moment later.
extern const support::state::AsyncNotifierProvider<HomeGenreBrowseNotifier> homeGenreBrowseProvider;
// The wait before the rows load (tests shorten it).
extern const support::state::Provider<std::chrono::milliseconds> homeGenreBrowseDelayProvider;

}  // namespace tarvio::frame
