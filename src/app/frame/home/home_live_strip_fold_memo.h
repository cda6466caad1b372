#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/live_stream.h"

namespace tarvio::catalogue {
class LiveChannelGroupService;
}

namespace tarvio::frame {

// The home strip's folded candidates remembered from its last run: the strip reruns whenever
// any of its sources changes, mostly with the same channels, and folding the families of the
// whole live list is its costly part. Taken over only while the five sources, the priority list,
// the family index and its revision are all as they were; any change folds again. UI thread only.
class HomeLiveStripFoldMemo {
 public:
  // Top content, recent, the shown live list, the supplement, the most watched.
  using Sources = std::array<const std::vector<data::LiveStream>*, 5>;

  struct Folded {
    std::vector<data::LiveStream> candidates;  // folded, checked, topped up
    std::vector<std::string> canonicalEpgIds;  // one per candidate
    std::vector<std::size_t> order;            // the first places by rank and name

    bool operator==(const Folded&) const = default;
  };
  using FoldedPtr = std::shared_ptr<const Folded>;

  // None when anything differs.
  FoldedPtr find(const catalogue::LiveChannelGroupService& groups, const Sources& sources,
                 const std::vector<std::string>& priority) const;
  // Remembers `folded` for these sources and the index as it is now (after the folding).
  FoldedPtr store(const catalogue::LiveChannelGroupService& groups, const Sources& sources,
                  const std::vector<std::string>& priority, Folded folded);

 private:
  struct Entry {
    std::array<std::vector<data::LiveStream>, 5> sources;
    std::vector<std::string> priority;
    const catalogue::LiveChannelGroupService* groups = nullptr;  // compared, never read
    std::uint64_t revision = 0;
    FoldedPtr folded;
  };

  std::optional<Entry> m_entry;
};

}  // namespace tarvio::frame
