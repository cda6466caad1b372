#pragma once

#include <cstdint>
#include <optional>

#include <QCoro/QCoroFwd>

#include "data/records/episode_continue_entry.h"
#include "data/records/series_episode.h"
#include "data/records/series_info_response.h"

namespace tarvio::catalogue {
class SeriesRepository;
}

namespace tarvio::vod {

// Where the episode browser opens: the season, the episode and, for an episode under way, its
// saved place.
struct TvSeriesEpisodeFocusPlan {
  std::int64_t seasonNumber = 1;
  std::int64_t episodeId = 0;
  std::optional<data::SeriesEpisode> episode{};
  std::optional<data::EpisodeContinueEntry> resumeEntry{};
};

// The episode under way (the series' latest progress, in progress), else the one after the
// episode watched last (only the first recent entry of this series found in it counts), else the
// first episode of the start season or the first season with episodes; none when the series
// has no episode to focus. The series name is `info.info.name`. Repository errors pass through.
QCoro::Task<std::optional<TvSeriesEpisodeFocusPlan>> resolveTvSeriesEpisodeFocusPlan(
    const data::SeriesInfoResponse& info, std::optional<std::int64_t> startSeason,
    catalogue::SeriesRepository& repository, std::int64_t seriesId);

}  // namespace tarvio::vod
