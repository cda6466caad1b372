/*
 * Derives the label, the series name and an episode record from one saved entry. The label comes
 * from SeriesEpisode, through a temporary record built by toEpisode, so both records format it
 * alike.
 */
#include "data/records/episode_continue_entry.h"

namespace tarvio::data {

std::string EpisodeContinueEntry::episodeLabel() const { return toEpisode({}).episodeLabel(); }

std::string EpisodeContinueEntry::seriesDisplayName() const {
  std::string suffix(1, ' ');
  suffix += episodeLabel();
  // The size check comes first because the subtraction would wrap around for a title shorter than
  // the suffix. "Dark S01E02" loses its last seven characters and gives "Dark".
  if (title.size() >= suffix.size() &&
      title.compare(title.size() - suffix.size(), suffix.size(), suffix) == 0) {
    return title.substr(0, title.size() - suffix.size());
  }
  return title;
}

SeriesEpisode EpisodeContinueEntry::toEpisode(std::string seriesName) const {
  return SeriesEpisode{
      .id = contentId,
      .episodeNumber = episodeNumber,
      .title = title,
      .containerExtension = containerExtension,
      .seasonNumber = seasonNumber,
      .durationSecs = durationSecs,
      .duration = "",
      .movieImage = posterUrl,
      .seriesId = seriesId,
      .seriesName = std::move(seriesName),
  };
}

}  // namespace tarvio::data
