#include "catalogue/live_channel_group_service.h"

#include <algorithm>

namespace tarvio::catalogue {

LiveChannelGroupService& LiveChannelGroupService::instance() {
  static LiveChannelGroupService service;
  return service;
}

void LiveChannelGroupService::setFamilies(std::vector<LiveChannelFamily> families) {
  m_families = std::move(families);
  m_familyOf.clear();
  for (std::size_t i = 0; i < m_families.size(); ++i) {
    const auto& f = m_families[i];
    m_familyOf.emplace(f.representativeStreamId, i);
    for (const auto id : f.primaryStreamIds) m_familyOf.emplace(id, i);
    for (const auto id : f.backupStreamIds) m_familyOf.emplace(id, i);
  }
}

std::vector<std::int64_t> LiveChannelGroupService::epgLookupStreamIds(
    const data::LiveStream& stream) const {
  std::vector<std::int64_t> ids{stream.streamId};
  const auto it = m_familyOf.find(stream.streamId);
  if (it == m_familyOf.end()) return ids;
  const auto add = [&](std::int64_t id) {
    if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
  };
  const LiveChannelFamily& family = m_families[it->second];
  add(family.representativeStreamId);
  for (const auto id : family.primaryStreamIds) add(id);
  for (const auto id : family.backupStreamIds) add(id);
  return ids;
}

}  // namespace tarvio::catalogue
