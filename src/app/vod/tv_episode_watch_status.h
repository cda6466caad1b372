#pragma once

#include <cstdint>
#include <map>

#include "data/records/episode_continue_entry.h"
#include "data/records/series_episode.h"

namespace tarvio::vod {

// An episode's mark on the series page, in this order: not watched, under way, watched.
enum class TvEpisodeWatchStatus { nou, inCurs, vazut };

using EpisodeProgressMap = std::map<std::int64_t, data::EpisodeContinueEntry>;

// From 0.95 on an episode counts as finished.
inline constexpr double kEpisodeFinishedFraction = 0.95;

// A fraction strictly between 0 and the finished mark: the tiles show a bar only then.
bool episodeFractionInProgress(double fraction);
// A saved position above 0 with a fraction in progress.
bool episodeEntryInProgress(const data::EpisodeContinueEntry& entry);

// The continue banner shows a resume entry with a position above 0 and a fraction below the
// finished mark (a fraction that is not a number is not below it).
bool continueBannerShown(const data::EpisodeContinueEntry& entry);

// Under way when the map's entry is; else watched when the episode comes before the reference
// in the series order; else new. A position of -1 is an episode outside the order.
TvEpisodeWatchStatus tvEpisodeWatchStatus(const data::SeriesEpisode& episode, int indexInSeries,
                                          int referenceIndex, const EpisodeProgressMap& progress);

}  // namespace tarvio::vod
