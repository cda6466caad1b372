#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/records/live_stream.h"
#include "frame/home/cosmic_home_live_strip_data.h"
#include "frame/home/home_live_strip_fold_memo.h"
#include "support/state/shared_list.h"

namespace tarvio::catalogue {
class LiveChannelGroupService;
}

namespace tarvio::frame {

// The order of the home live strip: canonical guide ids of national channels from the operator
// settings, the two flagships first (at most 25; none when the settings hold none).
std::vector<std::string> homeLiveStripPriorityEpgIds(
    const catalogue::LiveChannelGroupService& groups);

// Not a separator row and not adult.
bool isEligibleHomeLiveCard(const data::LiveStream& stream);

// The strip from its five sources, over the family index `groups`: the channels met first (top
// content, recent, the shown live list, the supplement, the most watched), families folded in the
// compact list mode, topped up to 10 with variants, then the pinned flagships, the most watched
// (together at most five places) and the rest by priority and name; at most 25. `trendingRanks`
// maps a canonical guide id, or "id:" and a stream id, to a rank 1..3. Linear but for one sort; the
// card checks of earlier calls are remembered per channel (HomeLiveCardMemo) and the folded
// candidates of the last call while its sources and the family index stay the same
// (HomeLiveStripFoldMemo), so call it on the UI thread only.
CosmicHomeLiveStripData buildCosmicHomeLiveStrip(
    catalogue::LiveChannelGroupService& groups, const std::vector<data::LiveStream>& liveStreams,
    const std::vector<data::LiveStream>& recentChannels,
    const std::vector<data::LiveStream>& supplement,
    const std::vector<data::LiveStream>& topChannels,
    const std::map<std::string, int>& trendingRanks,
    const std::vector<data::LiveStream>& trendingStreams,
    const std::vector<std::string>& priorityEpgIds);

// The strip over candidates folded by buildCosmicHomeLiveStrip or foldCosmicHomeLiveStrip.
CosmicHomeLiveStripData cosmicHomeLiveStripOf(const catalogue::LiveChannelGroupService& groups,
                                              const HomeLiveStripFoldMemo::Folded& folded,
                                              const std::map<std::string, int>& trendingRanks,
                                              const std::vector<std::string>& priorityEpgIds);

// The strip's channel sources, owned (the shown live list shared).
struct CosmicHomeLiveStripSources {
  support::state::SharedList<data::LiveStream> liveStreams{};
  std::vector<data::LiveStream> recentChannels{};
  std::vector<data::LiveStream> supplement{};
  std::vector<data::LiveStream> topChannels{};
  std::vector<data::LiveStream> trendingStreams{};
};

// Whether the sources hold so many channels that their folding leaves the UI loop.
bool isLargeCosmicHomeLiveStrip(const CosmicHomeLiveStripSources& sources);

// The candidates buildCosmicHomeLiveStrip folds, remembered the same way; for large sources the
// gathering, card checks and ranking run on workers and only the folding over the family index
// on the UI thread. Start it on the UI thread; it keeps `groups` alive.
QCoro::Task<HomeLiveStripFoldMemo::FoldedPtr> foldCosmicHomeLiveStrip(
    std::shared_ptr<catalogue::LiveChannelGroupService> groups, CosmicHomeLiveStripSources sources,
    std::vector<std::string> priorityEpgIds);

// 0 and 1 for the pinned two, 4 and 5 for the World Cup channels 1 and 2, 6 + k for the k-th
// entry after the pinned two, 27 for anything else.
int homeLiveStripSortRank(const catalogue::LiveChannelGroupService& groups,
                          const data::LiveStream& stream,
                          const std::vector<std::string>& priorityEpgIds);

}  // namespace tarvio::frame
