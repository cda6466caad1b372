/*
 * Builds in-memory series data and watch-progress entries for tests. A series is assembled season
 * by season from plain episode counts, and a progress entry refers to an episode only through its
 * numeric id, so tests pair the two by passing the same id.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/records/episode_continue_entry.h"
#include "data/records/series_info_response.h"

namespace tarvio::vod::test {

// An episode of a season: id season*100 + number, titled "Ep <number>" unless told otherwise.
inline data::SeriesEpisode episodeOf(std::int64_t season, std::int64_t number,
                                     std::string title = {}, std::string still = {}) {
  data::SeriesEpisode e;
  // Season 2, number 3 gives 203. Ids stay unique only while numbers are below 100: season 1,
  // number 101 would equal season 2, number 1.
  e.id = season * 100 + number;
  e.seasonNumber = season;
  e.episodeNumber = number;
  e.title = title.empty() ? "Ep " + std::to_string(number) : std::move(title);
  e.durationSecs = 1500;
  e.movieImage = std::move(still);
  return e;
}

// A series named "Orbit" whose seasons hold the given counts of episodes (0: an empty season).
inline data::SeriesInfoResponse seriesWith(const std::vector<int>& counts) {
  data::SeriesInfoResponse info;
  info.info.name = "Orbit";
  for (std::size_t s = 0; s < counts.size(); ++s) {
    // Seasons count from 1, so {2, 0} yields season 1 with episodes 101 and 102, and season 2 with
    // an empty list.
    const auto season = static_cast<std::int64_t>(s + 1);
    data::SeriesSeason declared;
    declared.seasonNumber = season;
    declared.name = "Sezon " + std::to_string(season);
    declared.episodeCount = counts[s];
    info.seasons.push_back(declared);
    std::vector<data::SeriesEpisode> episodes;
    for (int n = 1; n <= counts[s]; ++n) episodes.push_back(episodeOf(season, n));
    info.episodes.set(season, std::move(episodes));
  }
  return info;
}

// The fraction is stored as given, not computed from position and duration, so callers must keep
// the three consistent. The default duration matches episodeOf.
inline data::EpisodeContinueEntry progressOf(std::int64_t episodeId, std::int64_t position,
                                             double fraction, std::int64_t duration = 1500) {
  data::EpisodeContinueEntry entry;
  entry.contentId = episodeId;
  entry.positionSecs = position;
  entry.durationSecs = duration;
  entry.progressPct = fraction;
  return entry;
}

}  // namespace tarvio::vod::test
