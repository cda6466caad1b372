/*
 * Decides from a saved position, a watched fraction and the series order how an episode is marked
 * and whether the continue banner shows. The functions are pure and share the finished threshold.
 */
#include "vod/tv_episode_watch_status.h"

namespace tarvio::vod {

bool episodeFractionInProgress(double fraction) {
  return fraction > 0 && fraction < kEpisodeFinishedFraction;
}

bool episodeEntryInProgress(const data::EpisodeContinueEntry& entry) {
  return entry.positionSecs > 0 && episodeFractionInProgress(entry.progressPct);
}

bool continueBannerShown(const data::EpisodeContinueEntry& entry) {
  // Unlike `episodeEntryInProgress`, a fraction of 0 passes: position 5 with fraction 0.0 shows
  // the banner.
  return entry.positionSecs > 0 && entry.progressPct < kEpisodeFinishedFraction;
}

TvEpisodeWatchStatus tvEpisodeWatchStatus(const data::SeriesEpisode& episode, int indexInSeries,
                                          int referenceIndex, const EpisodeProgressMap& progress) {
  const auto entry = progress.find(episode.id);
  if (entry != progress.end() && episodeEntryInProgress(entry->second)) {
    return TvEpisodeWatchStatus::inCurs;
  }
  // Saved progress no longer counts here: with the reference at 4, index 3 is watched and index 4
  // is new, even at fraction 0.97.
  if (indexInSeries < 0 || referenceIndex < 0 || indexInSeries >= referenceIndex) {
    return TvEpisodeWatchStatus::nou;
  }
  return TvEpisodeWatchStatus::vazut;
}

}  // namespace tarvio::vod
