#pragma once

#include "panel/guide/epg_channel_lookup.h"

namespace tarvio::catalogue {

// The guide's channel lookup over the catalogue: epgLookupKeysForChannel and the families of
// LiveChannelGroupService::instance().
class CatalogueEpgChannelLookup : public panel::EpgChannelLookup {
 public:
  std::vector<std::string> keysForChannel(std::string_view name, std::string_view epgChannelId,
                                          std::int64_t streamId) const override;
  std::vector<std::int64_t> epgLookupStreamIds(const data::LiveStream& stream) const override;
};

// Installs CatalogueEpgChannelLookup for the guide; the start-up pipeline calls it once.
void installCatalogueEpgChannelLookup();

}  // namespace tarvio::catalogue
