#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "data/records/episodes_by_season.h"
#include "data/records/series_info_response.h"
#include "data/records/series_season.h"
#include "support/json/value.h"

namespace tarvio::data {

// Turns every shape of get_series_info answer into one form: episodes grouped by their own
// season and sorted by episode number, seasons ascending and only those with episodes.
// Pure: safe to run on a worker thread.
class SeriesInfoParser {
 public:
  // Episodes may come as an object keyed by season ("1": [...]), an object keyed by episode
  // id, or a flat array; the series block under `info` or, when that is not an object, under
  // `movie_data`. A malformed episode or season is skipped and logged; a malformed series block
  // throws JsonTypeError (logged as "parse failed: ...").
  static SeriesInfoResponse parse(const support::json::Value& answer);

  // Declared seasons combined with the episodes: made seasons ("Sezon N", "Specials" for 0)
  // for episodes without one, counts filled in where the panel gave 0, sorted by number, and
  // only seasons with episodes. Episodes without any entry leave `seasons` as they are.
  static std::vector<SeriesSeason> effectiveSeasons(const std::vector<SeriesSeason>& seasons,
                                                    const EpisodesBySeason& episodes);
  // The response's seasons that have episodes, in its order; else made seasons for them.
  static std::vector<SeriesSeason> seasonsWithEpisodes(const SeriesInfoResponse& response);
  // A season's episodes by episode number; found by each episode's own season when the entry
  // for the number is empty or missing.
  static std::vector<SeriesEpisode> episodesForSeason(const SeriesInfoResponse& response,
                                                      std::int64_t seasonNumber);
  static std::optional<std::int64_t> firstSeasonWithEpisodes(const SeriesInfoResponse& response);
};

}  // namespace tarvio::data
