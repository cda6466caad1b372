#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/live_quality_tier.h"
#include "data/records/live_stream.h"

namespace tarvio::catalogue {

// Variants by tier in the order they were placed: the order failover walks them in.
using LiveTierVariants = std::vector<std::pair<LiveQualityTier, data::LiveStream>>;

// One channel family: the quality variants of one station. Immutable once built; a rebuild
// stores a new object under the same key.
struct LiveChannelGroup {
  std::string key{};          // "epg:" + canonical EPG id, or "name:" + lower-case base name
  std::string displayName{};  // without a tier label
  data::LiveStream representative{};
  LiveTierVariants primaryByTier{};  // at most one per tier
  LiveTierVariants backupByTier{};   // at most one per tier
  std::string listEpgChannelId{};    // possibly empty

  const data::LiveStream* primaryFor(LiveQualityTier tier) const;
  const data::LiveStream* backupFor(LiveQualityTier tier) const;
  // The first primary among fhd, hd, sd, h265, uhd4k, fibra; else the representative.
  const data::LiveStream& streamForAuto() const;
  // The tier's primary, else its backup, else the representative.
  const data::LiveStream& streamForTier(LiveQualityTier tier) const;
};

// The variant of a tier in a map, or none.
const data::LiveStream* liveVariantFor(const LiveTierVariants& variants, LiveQualityTier tier);

}  // namespace tarvio::catalogue
