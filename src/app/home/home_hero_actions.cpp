#include "home/home_hero_actions.h"

#include "data/parental/adult_content_detector.h"
#include "data/parental/home_activity_adult_filter.h"

namespace tarvio::home {

std::optional<HomeHeroAdultAccess> HomeHeroActions::continueAccess(
    const frame::HomeHeroContinueModel& hero,
    const std::optional<data::SeriesListItem>& cachedSeries) {
  if (hero.kind == frame::HomeHeroKind::series && hero.episode) {
    HomeHeroAdultAccess access{"home_hero_series_ep:" + std::to_string(hero.episode->contentId)};
    if (cachedSeries) {
      access.isAdult = data::HomeActivityAdultFilter::isAdultSeries(*cachedSeries);
      access.categoryName = cachedSeries->categoryName;
    } else {
      access.isAdult = data::AdultContentDetector::isAdultText(hero.episode->seriesDisplayName());
    }
    return access;
  }
  if (!hero.movie) return std::nullopt;
  return HomeHeroAdultAccess{"home_hero_vod:" + std::to_string(hero.movie->streamId),
                             hero.movie->isAdult, hero.movie->categoryName};
}

std::string HomeHeroActions::detailsRoute(const frame::HomeHeroContinueModel& hero) {
  if (hero.kind == frame::HomeHeroKind::series && hero.episode) {
    return "/series/" + std::to_string(hero.episode->seriesId);
  }
  if (hero.movie) return "/movies/" + std::to_string(hero.movie->streamId);
  return {};
}

HomeHeroActions::MovieStart HomeHeroActions::movieStart(
    const std::optional<data::ContinueWatchingEntry>& saved) {
  if (!saved) return {};
  return {saved->positionSecs, saved->durationSecs};
}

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

}  // namespace tarvio::home
