#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/records/episodes_by_season.h"
#include "data/records/series_episode.h"
#include "data/records/series_list_item.h"
#include "data/records/series_season.h"

namespace tarvio::data {

// A series' seasons, its series block and its episodes by season, as SeriesInfoParser gives
// them (seasons ascending, each season's episodes ascending).
struct SeriesInfoResponse {
  std::vector<SeriesSeason> seasons{};
  SeriesListItem info{};
  EpisodesBySeason episodes{};

  // Every episode in viewing order: seasons by number, each season's episodes as stored; each
  // a copy stamped with the given series id and name.
  std::vector<SeriesEpisode> orderedEpisodes(std::int64_t seriesId,
                                             const std::string& seriesName) const;
  // The neighbours of an episode (found by id) in viewing order; none at either end and for an
  // episode that is not in this series.
  std::optional<SeriesEpisode> nextEpisodeAfter(const SeriesEpisode& episode) const;
  std::optional<SeriesEpisode> previousEpisodeBefore(const SeriesEpisode& episode) const;

  bool operator==(const SeriesInfoResponse&) const = default;
};

// A response with no seasons, the given item as `info` and no episodes.
SeriesInfoResponse seriesInfoResponseFromListItem(const SeriesListItem& item);

}  // namespace tarvio::data
