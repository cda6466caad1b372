#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/records/epg_entry.h"
#include "panel/guide/xmltv_date.h"

namespace tarvio::panel {

// The programmes of an XMLTV document by channel id: channels in the order of their first
// programme, each channel's programmes sorted by start. Held compactly (texts in one arena, a
// small record per programme); a channel's EpgEntry list is built when it is asked for, so a
// large guide costs a fraction of its entries' size. Read from one thread at a time.
class XmltvListings {
 public:
  // A text of the arena.
  struct TextRef {
    std::uint32_t block = 0;
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
  };
  // The stop of a programme that has none yet: finish() ends it at the next later start of its
  // channel, or drops it when there is none.
  static constexpr std::int64_t kOpenStop = INT64_MIN;

  // One programme, every field already read by its rule (trimmed, joined, the year chosen).
  struct Programme {
    std::int64_t start = 0;  // epoch seconds
    std::int64_t stop = 0;   // or kOpenStop
    TextRef title, lang, description, genre, year, rating, actors, director;
  };

  bool empty() const { return m_channels.empty(); }
  std::size_t channelCount() const { return m_channels.size(); }
  std::size_t programmeCount() const { return m_programmes; }
  const std::string& channelId(std::size_t index) const { return m_channels[index].id; }
  std::optional<std::size_t> indexOf(std::string_view channelId) const;
  // The channel's entries (source "XMLTV", start and end as local ISO texts); empty for a
  // channel the document does not have.
  std::vector<data::EpgEntry> entries(std::string_view channelId) const;
  std::vector<data::EpgEntry> entriesAt(std::size_t index) const;

  // Building, for the parser.
  TextRef store(std::string_view text);
  void append(std::string_view channelId, const Programme& programme);
  // Sorts each channel by start (stable: equal starts keep their document order) and closes the
  // open programmes.
  void finish();

 private:
  struct Channel {
    std::string id;
    std::vector<Programme> programmes;
  };

  std::string_view text(TextRef ref) const;
  void closeOpenProgrammes();

  std::vector<Channel> m_channels;
  std::unordered_map<std::string, std::size_t> m_index;  // channel id -> position
  std::vector<std::string> m_blocks;                     // never grown past their capacity
  std::size_t m_programmes = 0;
  std::size_t m_open = 0;  // programmes appended with kOpenStop
  std::size_t m_last = 0;  // the channel of the last programme appended
  mutable LocalTimeCache m_clock;
};

}  // namespace tarvio::panel
