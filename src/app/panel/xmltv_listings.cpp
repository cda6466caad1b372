/*
 * Groups guide entries by channel, using a hash map from id to list position. finish() must follow
 * the last append() for the lists to be sorted.
 */
#include "panel/xmltv_listings.h"

#include <algorithm>

namespace tarvio::panel {

const std::vector<data::EpgEntry>* XmltvListings::find(std::string_view channelId) const {
  const auto it = m_index.find(std::string(channelId));
  // Points into the lists, so a later append() may leave it dangling.
  return it == m_index.end() ? nullptr : &m_channels[it->second].second;
}

void XmltvListings::append(data::EpgEntry entry) {
  auto it = m_index.find(entry.channelId);
  if (it == m_index.end()) {
    // The size before the new list is added is its position: 0 for the first channel.
    it = m_index.emplace(entry.channelId, m_channels.size()).first;
    m_channels.emplace_back(entry.channelId, std::vector<data::EpgEntry>{});
  }
  m_channels[it->second].second.push_back(std::move(entry));
  ++m_programmes;
}

void XmltvListings::finish() {
  for (auto& [id, entries] : m_channels) {
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
      return a.startTimestamp < b.startTimestamp;
    });
    entries.shrink_to_fit();
  }
}

}  // namespace tarvio::panel
