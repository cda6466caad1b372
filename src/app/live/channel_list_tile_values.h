#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "data/records/epg_entry.h"
#include "data/records/live_stream.h"

namespace tarvio::catalogue {
class LiveChannelGroupService;
}

namespace tarvio::live {

// What one channel row shows, worked out from the row's inputs and the state it reads, so the
// QML row only draws.
struct ChannelListTileValues {
  // What the row is given and what it reads at its build.
  struct Inputs {
    const data::LiveStream* stream = nullptr;
    int number = 0;
    bool inlinePreview = false;
    bool compact = false;
    bool selected = false;
    bool focused = false;
    bool focusable = false;
    std::optional<std::int64_t> activeStreamId{};
    const std::set<std::int64_t>* favoriteIds = nullptr;  // null: not known yet
    const data::EpgEntry* nowEntry = nullptr;
    bool channelPreviewEnabled = false;
    // The list's preview, as of this build.
    bool hasPreviewController = false;
    std::optional<std::int64_t> previewedStreamId{};
    bool previewStarting = false;
    bool playerReady = false;
    bool livePreviewHoldsGate = false;
  };

  bool isFavorite = false;
  bool isPreviewTarget = false;
  bool highlighted = false;
  bool selectedOnly = false;
  bool showVideo = false;
  bool showStartingStrip = false;  // the 80-high strip while the preview starts
  bool focusSound = false;
  std::string listName;
  std::string qualityLabel;
  std::string programmeTitle;  // "—" without a titled programme on air
  std::string timeRange;
  std::string archivePill;  // "7z", "ARH"; empty: no pill
  std::string logoUrl;      // empty: the badge, no load

  // The names and archive pills come from the family index `groups`.
  static ChannelListTileValues of(const Inputs& in,
                                  const catalogue::LiveChannelGroupService& groups);

  // The number before the name: the channel's own from 1 on, else its place in the list + 1.
  static int numberFor(const data::LiveStream& stream, int position);
  // Only http and https addresses load; anything else (file:, data:, blanks) shows the fallback.
  static std::string loadableImageUrl(const std::string& address);
};

}  // namespace tarvio::live
