#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QCoro/QCoroTask>

#include "catalogue/live_channel_group.h"
#include "catalogue/live_quality_tier.h"

namespace tarvio::catalogue {

// The automatic quality choice of a channel family: the device's maximum tier, worked out once,
// and the variants to try under it. The family index holds one
// (LiveChannelGroupService::autoQuality). UI thread only.
class LiveAutoQualitySelector {
 public:
  // Waits until the video controller has settled its device flags; the playback engine installs
  // it, since the catalogue cannot reach the player itself.
  using DeviceSettle = std::function<QCoro::Task<void>()>;

  void installDeviceSettle(DeviceSettle settle);
  // The device cap: FHD on this platform, whatever the device flags say; worked out at the first
  // call and remembered for the life of the selector.
  QCoro::Task<LiveQualityTier> resolveMaxTier();
  std::optional<LiveQualityTier> cachedMaxTier() const { return m_maxTier; }

  // The family's variants for automatic play, best tier first, none above the cap: per tier the
  // primary (or the backup when there is no primary), then a distinct backup. Never empty: without
  // any, the family's streamForAuto.
  static std::vector<data::LiveStream> candidateStreams(const LiveChannelGroup& group,
                                                        LiveQualityTier cap);

 private:
  DeviceSettle m_settle;
  std::optional<LiveQualityTier> m_maxTier;
};

}  // namespace tarvio::catalogue
