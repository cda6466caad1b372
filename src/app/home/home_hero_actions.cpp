/*
 * Carries out what the continue card offers: resuming a title, opening its details or another
 * route, and toggling the favourite. Small value functions work out the gate question, route and
 * start position, and the runs apply them to the program's state. openContinue asks the gate
 * before it stops or prepares any playback, and opens the player last. The coroutines own copies
 * of the hero but hold the container by reference, so they check alive() after each wait before
 * they go on.
 */
#include "home/home_hero_actions.h"

#include <any>
#include <set>
#include <utility>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/parental/adult_content_detector.h"
#include "data/parental/home_activity_adult_filter.h"
#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/parental/request_adult_access.h"
#include "frame/routes/router_providers.h"
#include "playback/global_playback_gate.h"
#include "support/router/router.h"
#include "support/state/provider_container.h"

namespace tarvio::home {

std::optional<HomeHeroAdultAccess> HomeHeroActions::continueAccess(
    const frame::HomeHeroContinueModel& hero,
    const std::optional<data::SeriesListItem>& cachedSeries, const HomeHeroGateLabels& labels) {
  // An episode decides only when the kind is series as well; in other cases the movie is judged,
  // if there is one. openContinue tests the same condition again to choose its path, so the two
  // must stay alike.
  if (hero.kind == frame::HomeHeroKind::series && hero.episode) {
    HomeHeroAdultAccess access{labels.episode + std::to_string(hero.episode->contentId)};
    if (cachedSeries) {
      access.isAdult = data::HomeActivityAdultFilter::isAdultSeries(*cachedSeries);
      access.categoryName = cachedSeries->categoryName;
    } else {
      // Without a cached record only the series name can be judged, and the category name keeps
      // its default.
      access.isAdult = data::AdultContentDetector::isAdultText(hero.episode->seriesDisplayName());
    }
    return access;
  }
  if (!hero.movie) return std::nullopt;
  return HomeHeroAdultAccess{labels.movie + std::to_string(hero.movie->streamId),
                             hero.movie->isAdult, hero.movie->categoryName};
}

// An empty string means there is nowhere to go, and openDetails stops on it. The movie is taken
// whatever the kind says, so a series hero without an episode but with a movie leads to the movie.
std::string HomeHeroActions::detailsRoute(const frame::HomeHeroContinueModel& hero) {
  if (hero.kind == frame::HomeHeroKind::series && hero.episode) {
    return "/series/" + std::to_string(hero.episode->seriesId);
  }
  if (hero.movie) return "/movies/" + std::to_string(hero.movie->streamId);
  return {};
}

HomeHeroActions::MovieStart HomeHeroActions::movieStart(
    const std::optional<data::ContinueWatchingEntry>& saved) {
  // No saved entry means position 0 and no known length. An entry saved at 600 of 5400 seconds
  // gives a start of 600 and a length of 5400.
  if (!saved) return {};
  return {saved->positionSecs, saved->durationSecs};
}

// The entry's content id becomes the resume episode, while the series id identifies the item.
// toggleFavorite relies on that series id to look up the current favourite state.
data::SeriesListItem HomeHeroActions::seriesItemFromEpisode(
    const data::EpisodeContinueEntry& entry) {
  data::SeriesListItem item;
  item.name = entry.seriesDisplayName();
  item.seriesId = entry.seriesId;
  item.cover = entry.posterUrl;
  item.resumeEpisodeId = entry.contentId;
  item.resumePositionSecs = entry.positionSecs;
  item.resumeProgressPct = entry.progressPct;
  item.resumeEpisodeLabel = entry.episodeLabel();
  return item;
}

namespace {

using support::state::ProviderContainer;

// The cached record of the episode's series, for its adult flag and category; none when it is
// not cached or cannot be read.
QCoro::Task<std::optional<data::SeriesListItem>> cachedSeries(ProviderContainer& c,
                                                              std::int64_t seriesId) {
  auto repository = c.read(frame::seriesRepositoryProvider);
  if (!repository) co_return std::nullopt;
  // A failed read counts as not cached: the exception ends here and continueAccess falls back to
  // the series name, so the gate is still asked.
  try {
    auto reading = repository->getCachedSeriesByIds({seriesId});
    const auto found = co_await std::move(reading);
    if (!found.empty()) co_return found.front();
  } catch (...) {
  }
  co_return std::nullopt;
}

template <class P>
bool holds(ProviderContainer& c, const P& ids, std::int64_t id) {
  const auto value = c.read(ids);
  return value.hasValue() && value.value()->contains(id);
}

}  // namespace

QCoro::Task<void> HomeHeroActions::openContinue(ProviderContainer& c,
                                                frame::HomeHeroContinueModel hero, Alive alive,
                                                HomeHeroGateLabels labels) {
  std::optional<data::SeriesListItem> series;
  if (hero.kind == frame::HomeHeroKind::series && hero.episode) {
    auto reading = cachedSeries(c, hero.episode->seriesId);
    series = co_await std::move(reading);
    if (!alive()) co_return;
  }
  // None means the hero has neither a usable episode nor a movie, so there is nothing to resume.
  const auto access = continueAccess(hero, series, labels);
  if (!access) co_return;
  auto asking = frame::requestAdultAccess(c, access->key, access->isAdult, access->categoryName);
  // The gate may wait for the user, so the card can go away meanwhile; an approval that arrives
  // after that starts nothing.
  if (!co_await std::move(asking) || !alive()) co_return;

  if (hero.kind == frame::HomeHeroKind::series && hero.episode) {
    // Other playback stops only after the gate has agreed, so a refusal leaves whatever is playing
    // untouched.
    auto stopping =
        playback::GlobalPlaybackGate::instance().stopAll(playback::ActivePlayerKind::vod);
    co_await std::move(stopping);
    if (!alive()) co_return;
    auto resuming =
        frame::resumeEpisodePlayback(c, *hero.episode, hero.episode->seriesDisplayName());
    co_await std::move(resuming);
    if (!alive()) co_return;
    // The route carries no arguments, so the episode has to be handed over before the player
    // opens.
    c.read(frame::appRouterProvider)->push("/vod-player");
    co_return;
  }

  // The movie is present here: continueAccess gave a value and the episode case has already
  // returned, which leaves only a hero with a movie.
  const data::VodStream movie = *hero.movie;
  std::optional<data::ContinueWatchingEntry> saved;
  // Without a repository the saved entry stays empty and the movie starts from the beginning.
  if (auto movies = c.read(frame::vodRepositoryProvider)) {
    auto reading = movies->getContinueProgress(movie.streamId);
    saved = co_await std::move(reading);
    if (!alive()) co_return;
  }
  auto stopping = playback::GlobalPlaybackGate::instance().stopAll(playback::ActivePlayerKind::vod);
  co_await std::move(stopping);
  if (!alive()) co_return;
  const auto start = movieStart(saved);
  // The session must be in place before the push, because the player route itself is given neither
  // the movie nor the position.
  frame::setVodPlaybackSession(
      c, movie, {.startPositionSecs = start.startPositionSecs, .durationSecs = start.durationSecs});
  c.read(frame::appRouterProvider)->push("/vod-player");
}

void HomeHeroActions::openDetails(ProviderContainer& c, const frame::HomeHeroContinueModel& hero) {
  const auto route = detailsRoute(hero);
  if (route.empty()) return;
  std::any extra;
  // Only a movie hero has its full record at hand; for a series the route goes out with an empty
  // extra value, and the id in the path identifies it.
  if (hero.kind == frame::HomeHeroKind::movie && hero.movie) extra = *hero.movie;
  c.read(frame::appRouterProvider)->push(route, std::move(extra));
}

void HomeHeroActions::openRoute(ProviderContainer& c, const std::string& route) {
  if (!route.empty()) c.read(frame::appRouterProvider)->push(route);
}

QCoro::Task<std::optional<bool>> HomeHeroActions::toggleFavorite(ProviderContainer& c,
                                                                 frame::HomeHeroContinueModel hero,
                                                                 Alive alive) {
  if (hero.kind == frame::HomeHeroKind::movie && hero.movie) {
    // Read before the toggle, since the set of ids may change while it runs. The answer is the
    // opposite of this state: a movie that was not held gives true, one that was gives false.
    const bool was = holds(c, frame::vodFavoriteIdsProvider, hero.movie->streamId);
    const auto toggle = c.read(frame::vodFavoriteToggleProvider);
    auto toggling = toggle(*hero.movie);
    co_await std::move(toggling);
    // None rather than a state once the card is gone, though the toggle itself has already run by
    // then.
    if (!alive()) co_return std::nullopt;
    co_return !was;
  }
  if (hero.kind == frame::HomeHeroKind::series && hero.episode) {
    const auto item = seriesItemFromEpisode(*hero.episode);
    const bool was = holds(c, frame::seriesFavoriteIdsProvider, item.seriesId);
    const auto toggle = c.read(frame::seriesFavoriteToggleProvider);
    auto toggling = toggle(item);
    co_await std::move(toggling);
    if (!alive()) co_return std::nullopt;
    co_return !was;
  }
  co_return std::nullopt;
}

}  // namespace tarvio::home
