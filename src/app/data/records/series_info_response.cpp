/*
 * Flattens a series into one viewing order and finds an episode's neighbours in it. Both neighbour
 * methods rebuild the whole order on each call and then look the episode up by id, so stepping
 * past the end of one season leads into the next.
 */
#include "data/records/series_info_response.h"

#include <algorithm>

namespace tarvio::data {

namespace {

// Position of the episode with `id` in `ordered`, or none.
std::optional<std::size_t> positionOf(const std::vector<SeriesEpisode>& ordered, std::int64_t id) {
  // If an id occurs more than once, the first position counts.
  const auto it = std::find_if(ordered.begin(), ordered.end(),
                               [&](const SeriesEpisode& e) { return e.id == id; });
  if (it == ordered.end()) return std::nullopt;
  return static_cast<std::size_t>(it - ordered.begin());
}

}  // namespace

std::vector<SeriesEpisode> SeriesInfoResponse::orderedEpisodes(
    std::int64_t seriesId, const std::string& seriesName) const {
  std::vector<SeriesSeason> sorted = seasons;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.seasonNumber < b.seasonNumber; });
  std::vector<SeriesEpisode> ordered;
  // The walk follows `seasons`, not the episode map, so episodes whose season has no entry in
  // `seasons` are left out.
  for (const auto& season : sorted) {
    for (const auto& episode : episodes.episodes(season.seasonNumber)) {
      ordered.push_back(episode.copyWith(seriesId, seriesName));
    }
  }
  return ordered;
}

std::optional<SeriesEpisode> SeriesInfoResponse::nextEpisodeAfter(
    const SeriesEpisode& episode) const {
  // The series id and name come from the given episode, so the neighbour returned carries the same
  // ones.
  const auto ordered = orderedEpisodes(episode.seriesId, episode.seriesName);
  const auto at = positionOf(ordered, episode.id);
  // With three episodes, position 1 gives the one at 2; position 2 gives none, since 2 + 1 reaches
  // the size.
  if (!at || *at + 1 >= ordered.size()) return std::nullopt;
  return ordered[*at + 1];
}

std::optional<SeriesEpisode> SeriesInfoResponse::previousEpisodeBefore(
    const SeriesEpisode& episode) const {
  const auto ordered = orderedEpisodes(episode.seriesId, episode.seriesName);
  const auto at = positionOf(ordered, episode.id);
  // The test for 0 must precede the subtraction: the position is unsigned, so 0 - 1 would wrap to
  // a huge index.
  if (!at || *at == 0) return std::nullopt;
  return ordered[*at - 1];
}

SeriesInfoResponse seriesInfoResponseFromListItem(const SeriesListItem& item) {
  return SeriesInfoResponse{.seasons = {}, .info = item, .episodes = {}};
}

}  // namespace tarvio::data
