#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/local/epg_xmltv_cache_dao.h"
#include "data/records/epg_entry.h"

namespace tarvio::panel {

// The programmes of an XMLTV document by channel id: channels in the order of their first
// programme, each channel's list sorted by start. Empty when the document had none.
class XmltvListings {
 public:
  const data::GuideChannelLists& channels() const { return m_channels; }
  // The channel's programmes; null when the document has none for it.
  const std::vector<data::EpgEntry>* find(std::string_view channelId) const;
  bool empty() const { return m_channels.empty(); }
  std::size_t channelCount() const { return m_channels.size(); }
  std::size_t programmeCount() const { return m_programmes; }

  // Builds the listings; finish() sorts each channel by start (stable: equal starts keep their
  // document order).
  void append(data::EpgEntry entry);  // filed under entry.channelId
  void finish();

 private:
  data::GuideChannelLists m_channels;
  std::unordered_map<std::string, std::size_t> m_index;  // channel id -> position in m_channels
  std::size_t m_programmes = 0;
};

}  // namespace tarvio::panel
