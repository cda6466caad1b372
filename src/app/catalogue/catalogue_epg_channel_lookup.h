#pragma once

#include <memory>

#include "panel/guide/epg_channel_lookup.h"

namespace tarvio::catalogue {

class LiveChannelGroupService;

// The guide's channel lookup over the catalogue: epgLookupKeysForChannel and the families of
// the given index (the frame's liveChannelGroupServiceProvider), which it keeps alive.
class CatalogueEpgChannelLookup : public panel::EpgChannelLookup {
 public:
  explicit CatalogueEpgChannelLookup(std::shared_ptr<const LiveChannelGroupService> groups);

  std::vector<std::string> keysForChannel(std::string_view name, std::string_view epgChannelId,
                                          std::int64_t streamId) const override;
  std::vector<std::int64_t> epgLookupStreamIds(const data::LiveStream& stream) const override;

 private:
  std::shared_ptr<const LiveChannelGroupService> m_groups;
};

}  // namespace tarvio::catalogue
