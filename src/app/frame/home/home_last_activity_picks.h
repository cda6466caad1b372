#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QCoro/QCoroFwd>

#include "catalogue/series_repository.h"
#include "catalogue/vod_repository.h"
#include "data/records/continue_watching_entry.h"
#include "data/records/episode_continue_entry.h"
#include "data/records/recent_series_entry.h"
#include "frame/home/home_hero_continue_model.h"

namespace tarvio::frame {

// How the home picks what to continue: the first entry the parental rules do not count as adult,
// built into a card model. Every repository call is guarded: a failing step gives nothing and
// the caller falls through to its next source. A failing adult check counts as adult.
class HomeLastActivityPicks {
 public:
  using Series = std::shared_ptr<catalogue::SeriesRepository>;
  using Movies = std::shared_ptr<catalogue::VodRepository>;

  static QCoro::Task<std::optional<data::EpisodeContinueEntry>> firstNonAdultEpisode(
      Series repository, std::vector<data::EpisodeContinueEntry> entries);
  static QCoro::Task<std::optional<data::RecentSeriesEntry>> firstNonAdultRecentSeries(
      Series repository, std::vector<data::RecentSeriesEntry> entries);
  static QCoro::Task<std::optional<data::ContinueWatchingEntry>> firstNonAdultMovieEntry(
      Movies repository, std::vector<data::ContinueWatchingEntry> entries);

  // Never none: a missing backdrop leaves the card without one.
  static QCoro::Task<HomeHeroContinueModel> seriesHeroFromEntry(Series repository,
                                                                data::EpisodeContinueEntry entry);
  // None when the movie (cached, else the entry's) is adult.
  static QCoro::Task<std::optional<HomeHeroContinueModel>> movieHeroFromEntry(
      Movies repository, data::ContinueWatchingEntry entry);
  // The saved progress of the recent episode, else a fresh entry at zero.
  static data::EpisodeContinueEntry entryFromRecent(
      const data::RecentSeriesEntry& recent,
      const std::optional<data::EpisodeContinueEntry>& progress);

  // The episode to continue, else the last episode of a recently watched series.
  static QCoro::Task<std::optional<HomeHeroContinueModel>> seriesPick(Series repository);
  // The movie to continue.
  static QCoro::Task<std::optional<HomeHeroContinueModel>> moviePick(Movies repository);
};

}  // namespace tarvio::frame
