/*
 * Finds a family's stream for a wanted tier by walking its short variant lists in order. The
 * pointers and references returned point into those lists or the group, so they last only as long
 * as the group does. streamForAuto looks at primaries alone, whereas streamForTier also accepts a
 * backup.
 */
#include "catalogue/live_channel_group.h"

namespace tarvio::catalogue {

const data::LiveStream* liveVariantFor(const LiveTierVariants& variants, LiveQualityTier tier) {
  for (const auto& [t, stream] : variants) {
    if (t == tier) return &stream;
  }
  return nullptr;
}

const data::LiveStream* LiveChannelGroup::primaryFor(LiveQualityTier tier) const {
  return liveVariantFor(primaryByTier, tier);
}

const data::LiveStream* LiveChannelGroup::backupFor(LiveQualityTier tier) const {
  return liveVariantFor(backupByTier, tier);
}

const data::LiveStream& LiveChannelGroup::streamForAuto() const {
  using T = LiveQualityTier;
  for (const T tier : {T::fhd, T::hd, T::sd, T::h265, T::uhd4k, T::fibra}) {
    if (const auto* s = primaryFor(tier)) return *s;
  }
  return representative;
}

const data::LiveStream& LiveChannelGroup::streamForTier(LiveQualityTier tier) const {
  if (const auto* s = primaryFor(tier)) return *s;
  if (const auto* s = backupFor(tier)) return *s;
  return representative;
}

}  // namespace tarvio::catalogue
