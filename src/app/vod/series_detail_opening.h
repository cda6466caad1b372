#pragma once

#include <cstdint>
#include <optional>

#include "data/records/series_info_response.h"
#include "vod/tv_series_episodes_browse_state.h"

namespace tarvio::playback {
class GlobalPlaybackGate;
}

namespace tarvio::vod {

// What the series page does as it opens and closes, apart from its layout.
struct SeriesDetailOpening {
  // Every player of every kind stops (not awaited: the page does not wait for the players to
  // go) and a prepared movie start is dropped.
  static void silencePlayers(playback::GlobalPlaybackGate& gate);
  // The page closes: a prepared movie start is dropped.
  static void release();
  // The asked season when it has episodes; else the first season with episodes; else 1.
  static std::int64_t startSeason(const data::SeriesInfoResponse& info,
                                  std::optional<std::int64_t> asked);
  // The first episode of the start season; none when the season has none.
  static TvSeriesEpisodeFocusPlan seasonPlan(const data::SeriesInfoResponse& info,
                                             std::int64_t seriesId,
                                             std::optional<std::int64_t> asked);
};

}  // namespace tarvio::vod
