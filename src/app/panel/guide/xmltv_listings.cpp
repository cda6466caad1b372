#include "panel/guide/xmltv_listings.h"

#include <algorithm>

namespace tarvio::panel {

namespace {

constexpr std::size_t kBlockBytes = 1 << 20;

}  // namespace

std::optional<std::size_t> XmltvListings::indexOf(std::string_view channelId) const {
  const auto it = m_index.find(std::string(channelId));
  if (it == m_index.end()) return std::nullopt;
  return it->second;
}

std::vector<data::EpgEntry> XmltvListings::entries(std::string_view channelId) const {
  const auto index = indexOf(channelId);
  return index ? entriesAt(*index) : std::vector<data::EpgEntry>{};
}

std::vector<data::EpgEntry> XmltvListings::entriesAt(std::size_t index) const {
  const Channel& channel = m_channels[index];
  std::vector<data::EpgEntry> out;
  out.reserve(channel.programmes.size());
  for (const Programme& p : channel.programmes) {
    data::EpgEntry e;
    e.id = channel.id + "-" + std::to_string(p.start * 1000);
    e.epgId = channel.id;
    e.title = text(p.title);
    e.lang = text(p.lang);
    e.start = localIsoText(p.start, m_clock);
    e.end = localIsoText(p.stop, m_clock);
    e.description = text(p.description);
    e.channelId = channel.id;
    e.startTimestamp = p.start;
    e.stopTimestamp = p.stop;
    e.source = "XMLTV";
    e.genre = text(p.genre);
    e.year = text(p.year);
    e.rating = text(p.rating);
    e.actors = text(p.actors);
    e.director = text(p.director);
    out.push_back(std::move(e));
  }
  return out;
}

XmltvListings::TextRef XmltvListings::store(std::string_view s) {
  if (s.empty()) return {};
  if (m_blocks.empty() || m_blocks.back().capacity() - m_blocks.back().size() < s.size()) {
    m_blocks.emplace_back();
    m_blocks.back().reserve(std::max(kBlockBytes, s.size()));
  }
  std::string& block = m_blocks.back();
  const TextRef ref{static_cast<std::uint32_t>(m_blocks.size() - 1),
                    static_cast<std::uint32_t>(block.size()), static_cast<std::uint32_t>(s.size())};
  block.append(s);
  return ref;
}

std::string_view XmltvListings::text(TextRef ref) const {
  if (ref.size == 0) return {};
  return std::string_view(m_blocks[ref.block]).substr(ref.offset, ref.size);
}

void XmltvListings::append(std::string_view channelId, const Programme& programme) {
  // Guides mostly list a channel's programmes together: try the last channel first.
  if (m_last >= m_channels.size() || m_channels[m_last].id != channelId) {
    auto it = m_index.find(std::string(channelId));
    if (it == m_index.end()) {
      it = m_index.emplace(std::string(channelId), m_channels.size()).first;
      m_channels.push_back(Channel{std::string(channelId), {}});
    }
    m_last = it->second;
  }
  m_channels[m_last].programmes.push_back(programme);
  ++m_programmes;
}

void XmltvListings::finish() {
  const auto byStart = [](const Programme& a, const Programme& b) { return a.start < b.start; };
  for (auto& channel : m_channels) {
    auto& list = channel.programmes;
    if (!std::is_sorted(list.begin(), list.end(), byStart)) {
      std::stable_sort(list.begin(), list.end(), byStart);
    }
    list.shrink_to_fit();
  }
}

}  // namespace tarvio::panel
