#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/records/series_episode.h"
#include "data/records/vod_stream.h"

namespace tarvio::frame {

// What the VOD player route is to play: a movie, or an episode as a movie record with its next
// episode, and the list the user browsed for previous and next. Immutable.
struct VodPlaybackSession {
  data::VodStream stream{};
  std::int64_t startPositionSecs = 0;  // 0: from the beginning
  std::optional<std::int64_t> durationSecs{};
  std::optional<data::SeriesEpisode> episode{};
  std::optional<data::SeriesEpisode> nextEpisode{};
  bool autoPlayNext = false;  // exactly when nextEpisode is set
  std::vector<data::VodStream> browsePlaylist{};
  int browsePlaylistIndex = 0;
  std::optional<std::string> browseListTitle{};

  bool operator==(const VodPlaybackSession&) const = default;
};

}  // namespace tarvio::frame
