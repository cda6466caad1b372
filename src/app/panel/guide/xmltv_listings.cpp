/*
 * Gathers programmes by channel as small records whose texts lie in shared blocks, and expands
 * them to full entries on request. A parser stores the texts, appends the records that refer to
 * them, then calls finish. Entries should be read only after that, since before it the records may
 * be unsorted and a stop may still be the open marker. The id map holds positions in the channel
 * vector, so both must change together.
 */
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

// The index is not checked and must be below channelCount(). Building the local texts fills the
// mutable time cache, so even this const call writes shared state.
std::vector<data::EpgEntry> XmltvListings::entriesAt(std::size_t index) const {
  const Channel& channel = m_channels[index];
  std::vector<data::EpgEntry> out;
  out.reserve(channel.programmes.size());
  for (const Programme& p : channel.programmes) {
    data::EpgEntry e;
    // The id carries the start in milliseconds: channel "a" at 1700000000 gives "a-1700000000000".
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
  // A text never spans two blocks: if the rest of the last one is too small it stays unused and a
  // new block starts. A text longer than the usual block size gets a block reserved to its own
  // length.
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
      // The size before the push is the position the new channel is about to take.
      it = m_index.emplace(std::string(channelId), m_channels.size()).first;
      m_channels.push_back(Channel{std::string(channelId), {}});
    }
    m_last = it->second;
  }
  m_channels[m_last].programmes.push_back(programme);
  ++m_programmes;
  if (programme.stop == kOpenStop) ++m_open;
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
  if (m_open > 0) closeOpenProgrammes();
}

// Walks each list backwards, carrying the nearest strictly later start. With open programmes at
// 100, 100 and 200, the last finds no later start and is removed, while both at 100 end at 200,
// since an equal start does not replace the carried one.
void XmltvListings::closeOpenProgrammes() {
  for (auto& channel : m_channels) {
    auto& list = channel.programmes;    // sorted by start
    std::optional<std::int64_t> later;  // the nearest start after the current one
    for (std::size_t i = list.size(); i-- > 0;) {
      if (i + 1 < list.size() && list[i + 1].start > list[i].start) later = list[i + 1].start;
      if (list[i].stop == kOpenStop && later) list[i].stop = *later;
    }
    m_programmes -= static_cast<std::size_t>(
        std::erase_if(list, [](const Programme& p) { return p.stop == kOpenStop; }));
  }
  m_open = 0;
  // A channel whose only programmes had no end is no channel of the guide.
  std::erase_if(m_channels, [](const Channel& c) { return c.programmes.empty(); });
  // Removing channels shifts the positions of those behind them, so the map is rebuilt from the
  // vector.
  m_index.clear();
  for (std::size_t i = 0; i < m_channels.size(); ++i) m_index.emplace(m_channels[i].id, i);
  m_last = 0;
}

}  // namespace tarvio::panel
