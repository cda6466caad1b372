/*
 * Takes the signed-in program to a series page by way of its own settings, repository and router.
 * The layout and the progress of one episode are stored before the route is pushed, so the page
 * finds both when it opens. Each lookup depends on the one before: category, then series, then
 * seasons and episodes.
 */
#include "series_detail_shot.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/records/series_info_parser.h"
#include "frame/catalogue/series_providers.h"
#include "frame/routes/router_providers.h"
#include "frame/settings/settings_providers.h"
#include "frame/settings/tv_settings_notifier.h"
#include "spin_until.h"
#include "support/coro/blocking_wait.h"
#include "support/router/router.h"
#include "support/state/provider_container.h"

namespace tarvio::shot {

bool openSeriesDetail(support::state::ProviderContainer& container, const QString& layout,
                      QString* error) {
  // An unknown layout name is refused before any setting is changed.
  const auto chosen = data::parseStored<data::SeriesBrowseLayout>(layout.toStdString());
  if (!chosen) {
    *error = "--series-layout wants studio, list or carousel, not " + layout;
    return false;
  }
  auto& settings = container.notifier(frame::tvSettingsProvider);
  // Works on a copy of all the settings and changes one field, so the update writes the others
  // back as they were.
  data::TvExperienceSettings stored = settings.state().settings;
  stored.seriesBrowseLayout = *chosen;
  support::blockingWait(settings.update(stored));
  const auto repository = container.read(frame::seriesRepositoryProvider);
  if (!repository) {
    *error = QStringLiteral("no series without a session");
    return false;
  }
  const auto categories = support::blockingWait(repository->getCategories());
  const auto panelCategory = std::find_if(categories.begin(), categories.end(), [](const auto& c) {
    // rfind with position 0 matches only at the start: an id like "__x" gives 0 and is skipped,
    // while "12" gives npos and is taken.
    return c.categoryId.rfind("__", 0) != 0;  // the repository's own lists left out
  });
  if (panelCategory == categories.end()) {
    *error = QStringLiteral("the panel lists no series category");
    return false;
  }
  const auto listed = support::blockingWait(
      repository->getSeriesForCategory(panelCategory->categoryId, panelCategory->categoryName));
  if (listed.empty()) {
    *error = QStringLiteral("the first series category is empty");
    return false;
  }
  const data::SeriesListItem series = listed.front();
  const auto info = support::blockingWait(repository->getSeriesInfo(series.seriesId));
  std::vector<data::SeriesEpisode> episodes;
  if (const auto first = data::SeriesInfoParser::firstSeasonWithEpisodes(info)) {
    episodes = data::SeriesInfoParser::episodesForSeason(info, *first);
  }
  // The second episode is index 1, hence the size check; with fewer episodes the page opens
  // without saved progress. 1290 is half of 2580, so the episode is neither new nor finished.
  if (episodes.size() >= 2) {
    const auto episode = episodes[1].copyWith(series.seriesId, series.name);
    support::blockingWait(repository->saveEpisodeProgress(episode, 1290, 2580));
  }
  const auto router = container.read(frame::appRouterProvider);
  // Series 42 gives "/series/42". The wait below compares the router's location with this same
  // string.
  const std::string location = "/series/" + std::to_string(series.seriesId);
  router->push(location, series);
  spinUntil([&] { return router->location() == location; }, 3000);
  return router->location() == location;
}

}  // namespace tarvio::shot
