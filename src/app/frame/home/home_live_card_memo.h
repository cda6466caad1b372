#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "data/records/live_stream.h"

namespace tarvio::frame {

// The home strip's card check (not a separator, not adult) remembered per stream id between
// reruns: the strip is worked out again on every change of the live list, mostly over the same
// channels. A channel whose name, category name or adult flag changed is checked again. UI
// thread only.
class HomeLiveCardMemo {
 public:
  // Beyond this many channels the memo starts afresh (accounts come and go).
  static constexpr std::size_t kMaxEntries = 200'000;

  bool eligible(const data::LiveStream& stream);
  std::size_t size() const { return m_entries.size(); }

 private:
  struct Entry {
    std::string name;
    std::optional<std::string> categoryName;
    bool isAdult = false;
    bool eligible = false;
  };

  std::unordered_map<std::int64_t, Entry> m_entries;
};

}  // namespace tarvio::frame
