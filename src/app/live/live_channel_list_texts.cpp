/*
 * Gives channel lists their two texts by passing the stream on to the group service: the name
 * needs the shared service object, the quality label the stream alone.
 */
#include "live/live_channel_list_texts.h"

#include "catalogue/live_channel_group_service.h"
#include "catalogue/live_quality_tier.h"

namespace tarvio::live {

std::string liveChannelListDisplayName(const catalogue::LiveChannelGroupService& groups,
                                       const data::LiveStream& stream) {
  return groups.formatListDisplayName(stream);
}

std::string liveChannelQualityBadgeLabel(const data::LiveStream& stream) {
  return std::string(catalogue::liveQualityTierLabel(
      catalogue::LiveChannelGroupService::tierBadgeForStream(stream)));
}

}  // namespace tarvio::live
