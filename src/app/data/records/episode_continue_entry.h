#pragma once

#include <cstdint>
#include <string>

#include "data/records/series_episode.h"

namespace tarvio::data {

// Where the user stopped in one series episode (a "series_episode" row of continue_watching).
// The title is the series name, a blank and the episode label, as it was saved.
struct EpisodeContinueEntry {
  std::int64_t contentId = 0;  // the episode id
  std::int64_t seriesId = 0;
  std::int64_t seasonNumber = 0;
  std::int64_t episodeNumber = 0;
  std::string title{};
  std::string posterUrl{};
  std::string containerExtension = "mkv";
  std::int64_t durationSecs = 0;
  std::int64_t positionSecs = 0;
  double progressPct = 0.0;    // a fraction, 0.0 to 1.0
  std::int64_t updatedAt = 0;  // epoch ms

  // "S" season "E" episode, each padded to two digits at least: S01E02, S10E120.
  std::string episodeLabel() const;
  // The title without a trailing blank + episodeLabel(); the whole title when it has none.
  std::string seriesDisplayName() const;
  // The episode to resume, carrying the whole title.
  SeriesEpisode toEpisode(std::string seriesName) const;

  bool operator==(const EpisodeContinueEntry&) const = default;
};

}  // namespace tarvio::data
