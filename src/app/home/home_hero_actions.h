#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <QCoro/QCoroFwd>

#include "data/records/continue_watching_entry.h"
#include "data/records/series_list_item.h"
#include "frame/home/home_hero_continue_model.h"
#include "home/home_hero_adult_access.h"

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::home {

// The continue card's actions: the values (what the parental gate is asked, where Details goes,
// where a movie starts, the favourite item of an episode) and the runs over the program's state.
class HomeHeroActions {
 public:
  // Whether the card is still there; every run checks it after each wait.
  using Alive = std::function<bool()>;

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
      const std::optional<data::SeriesListItem>& cachedSeries,
      const HomeHeroGateLabels& labels = {});
  // "/movies/<id>" or "/series/<id>".
  static std::string detailsRoute(const frame::HomeHeroContinueModel& hero);
  // The saved position and length, else the start with no length.
  static MovieStart movieStart(const std::optional<data::ContinueWatchingEntry>& saved);
  // The series item the favourite toggle stores for an episode in progress.
  static data::SeriesListItem seriesItemFromEpisode(const data::EpisodeContinueEntry& entry);

  // Continue: the parental gate, every other player stopped, the VOD hand-over at the saved
  // position, then "/vod-player". A refusal ends it silently (the gate says why).
  static QCoro::Task<void> openContinue(support::state::ProviderContainer& c,
                                        frame::HomeHeroContinueModel hero, Alive alive,
                                        HomeHeroGateLabels labels = {});
  // Details (with the movie as the route's extra object); nothing for an empty hero.
  static void openDetails(support::state::ProviderContainer& c,
                          const frame::HomeHeroContinueModel& hero);
  // Pushes `route` unless it is empty.
  static void openRoute(support::state::ProviderContainer& c, const std::string& route);
  // Toggles the hero's movie or series; whether it became a favourite, none when there was
  // nothing to toggle or the card went meanwhile.
  static QCoro::Task<std::optional<bool>> toggleFavorite(support::state::ProviderContainer& c,
                                                         frame::HomeHeroContinueModel hero,
                                                         Alive alive);
};

}  // namespace tarvio::home
