/*
 * Answers the guide's two channel questions from one shared channel index: keys come from
 * epgLookupKeysForChannel run over that index, stream ids from the index directly.
 */
#include "catalogue/catalogue_epg_channel_lookup.h"

#include <utility>

#include "catalogue/epg_lookup_keys.h"
#include "catalogue/live_channel_group_service.h"

namespace tarvio::catalogue {

// The index must not be null, since both lookups dereference it without a check.
CatalogueEpgChannelLookup::CatalogueEpgChannelLookup(
    std::shared_ptr<const LiveChannelGroupService> groups)
    : m_groups(std::move(groups)) {}

std::vector<std::string> CatalogueEpgChannelLookup::keysForChannel(std::string_view name,
                                                                   std::string_view epgChannelId,
                                                                   std::int64_t streamId) const {
  return epgLookupKeysForChannel(*m_groups, name, epgChannelId, streamId);
}

std::vector<std::int64_t> CatalogueEpgChannelLookup::epgLookupStreamIds(
    const data::LiveStream& stream) const {
  return m_groups->epgLookupStreamIds(stream);
}

}  // namespace tarvio::catalogue
