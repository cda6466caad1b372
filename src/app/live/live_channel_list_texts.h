#pragma once

#include <string>

#include "data/records/live_stream.h"

namespace tarvio::catalogue {
class LiveChannelGroupService;
}

namespace tarvio::live {

// The name and quality label every live channel list outside the player's guide shows; the name
// from the one shared family index (so a change of the list mode reaches every list at its next
// build).
std::string liveChannelListDisplayName(const catalogue::LiveChannelGroupService& groups,
                                       const data::LiveStream& stream);
std::string liveChannelQualityBadgeLabel(const data::LiveStream& stream);

}  // namespace tarvio::live
