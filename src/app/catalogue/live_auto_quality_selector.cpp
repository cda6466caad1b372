/*
 * Works out which quality tier automatic play may reach and lists a family's streams under that
 * cap. The first resolveMaxTier waits for the installed hook, then stores the cap that later calls
 * return at once. candidateStreams is static and takes the cap from its caller.
 */
#include "catalogue/live_auto_quality_selector.h"

#include <QLoggingCategory>

namespace tarvio::catalogue {

namespace {
Q_LOGGING_CATEGORY(lcLiveAutoQuality, "LiveAutoQuality")
}  // namespace

void LiveAutoQualitySelector::installDeviceSettle(DeviceSettle settle) {
  m_settle = std::move(settle);
}

QCoro::Task<LiveQualityTier> LiveAutoQualitySelector::resolveMaxTier() {
  if (m_maxTier) {
    const LiveQualityTier known = *m_maxTier;
    co_return known;
  }
  if (m_settle) {
    // The copy lives in the coroutine frame, so the callable outlasts the wait even if
    // installDeviceSettle replaces the member meanwhile.
    const DeviceSettle settle = m_settle;
    co_await settle();
  }
  // Every desktop decoder handles FHD; higher tiers are only played when chosen.
  m_maxTier = LiveQualityTier::fhd;
  qCInfo(lcLiveAutoQuality) << "device cap" << liveQualityTierLabel(*m_maxTier).data();
  const LiveQualityTier cap = *m_maxTier;
  co_return cap;
}

std::vector<data::LiveStream> LiveAutoQualitySelector::candidateStreams(
    const LiveChannelGroup& group, LiveQualityTier cap) {
  using T = LiveQualityTier;
  std::vector<data::LiveStream> list;
  for (const T tier : {T::fibra, T::uhd4k, T::fhd, T::h265, T::hd, T::sd}) {
    if (liveQualityTierRank(tier) > liveQualityTierRank(cap)) continue;
    const auto* primary = group.primaryFor(tier);
    const auto* backup = group.backupFor(tier);
    const auto* added = primary ? primary : backup;
    if (!added) continue;
    list.push_back(*added);
    if (backup && backup->streamId != added->streamId) list.push_back(*backup);
  }
  if (list.empty()) list.push_back(group.streamForAuto());
  return list;
}

}  // namespace tarvio::catalogue
