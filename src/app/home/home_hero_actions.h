#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/records/continue_watching_entry.h"
#include "data/records/series_list_item.h"
#include "frame/home_hero_continue_model.h"
#include "home/home_hero_adult_access.h"

namespace tarvio::home {

// The continue card's actions, as values: what the parental gate is asked, where Details goes,
// where a movie starts and the favourite item of an episode.
class HomeHeroActions {
 public:
  struct MovieStart {
    std::int64_t startPositionSecs = 0;
    std::optional<std::int64_t> durationSecs{};
    bool operator==(const MovieStart&) const = default;
  };

  // An episode's series is judged by its cached record (flag, category, title), else by the
  // entry's series name, so that an adult series never resumes without the PIN. None without a
  // movie or an episode.
  static std::optional<HomeHeroAdultAccess> continueAccess(
      const frame::HomeHeroContinueModel& hero,
      const std::optional<data::SeriesListItem>& cachedSeries);
  // "/movies/<id>" or "/series/<id>".
  static std::string detailsRoute(const frame::HomeHeroContinueModel& hero);
  // The saved position and length, else the start with no length.
  static MovieStart movieStart(const std::optional<data::ContinueWatchingEntry>& saved);
  // The series item the favourite toggle stores for an episode in progress.
  static data::SeriesListItem seriesItemFromEpisode(const data::EpisodeContinueEntry& entry);
};

}  // namespace tarvio::home
