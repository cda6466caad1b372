#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "data/records/live_stream.h"
#include "frame/home/cosmic_home_live_strip_data.h"
#include "frame/home/home_live_strip_fold_memo.h"
#include "support/state/future_provider.h"
#include "support/state/provider.h"

namespace tarvio::frame {

// Up to 20 extra channels for the home strip: the recently watched ones when there are ten,
// else the cached channels of the remembered live category, else the recent ones. Worked out
// again only for a new repository; empty on any failure.
extern const support::state::FutureProvider<std::vector<data::LiveStream>>
    cosmicHomeLiveSupplementProvider;
// The strip's candidates folded from the latest value of each source, large lists behind the
// UI loop (foldCosmicHomeLiveStrip); the strip reads it only for large lists.
extern const support::state::FutureProvider<HomeLiveStripFoldMemo::FoldedPtr>
    cosmicHomeLiveStripFoldProvider;
// The strip over the latest value of each source (none yet: empty); worked out again whenever
// a source changes. Over large lists it waits for their folding and keeps the last strip until
// then (none at first: empty).
extern const support::state::Provider<CosmicHomeLiveStripData> cosmicHomeLiveStripProvider;
extern const support::state::Provider<std::vector<data::LiveStream>> cosmicHomeLiveChannelsProvider;
extern const support::state::Provider<std::map<std::int64_t, int>>
    cosmicHomeLiveTrendingRanksProvider;

}  // namespace tarvio::frame
