#include "catalogue/catalogue_epg_channel_lookup.h"

#include <memory>

#include "catalogue/epg_lookup_keys.h"
#include "catalogue/live_channel_group_service.h"

namespace tarvio::catalogue {

std::vector<std::string> CatalogueEpgChannelLookup::keysForChannel(std::string_view name,
                                                                   std::string_view epgChannelId,
                                                                   std::int64_t streamId) const {
  return epgLookupKeysForChannel(name, epgChannelId, streamId);
}

std::vector<std::int64_t> CatalogueEpgChannelLookup::epgLookupStreamIds(
    const data::LiveStream& stream) const {
  return LiveChannelGroupService::instance().epgLookupStreamIds(stream);
}

void installCatalogueEpgChannelLookup() {
  panel::EpgChannelLookup::install(std::make_shared<CatalogueEpgChannelLookup>());
}

}  // namespace tarvio::catalogue
