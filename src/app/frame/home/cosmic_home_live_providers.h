#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "data/records/live_stream.h"
#include "frame/home/cosmic_home_live_strip_data.h"
#include "support/state/future_provider.h"
#include "support/state/provider.h"

namespace tarvio::frame {

// Up to 20 extra channels for the home strip: the recently watched ones when there are ten,
// else the cached channels of the remembered live category, else the recent ones. Worked out
// again only for a new repository; empty on any failure.
extern const support::state::FutureProvider<std::vector<data::LiveStream>>
    cosmicHomeLiveSupplementProvider;
// The strip over the latest value of each source (none yet: empty); worked out again whenever
// a source changes.
extern const support::state::Provider<CosmicHomeLiveStripData> cosmicHomeLiveStripProvider;
extern const support::state::Provider<std::vector<data::LiveStream>> cosmicHomeLiveChannelsProvider;
extern const support::state::Provider<std::map<std::int64_t, int>>
    cosmicHomeLiveTrendingRanksProvider;

}  // namespace tarvio::frame
