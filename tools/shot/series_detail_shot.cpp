#include "series_detail_shot.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/records/series_info_parser.h"
#include "frame/catalogue/series_providers.h"
#include "frame/routes/router_providers.h"
#include "spin_until.h"
#include "support/coro/blocking_wait.h"
#include "support/router/router.h"
#include "support/state/provider_container.h"

namespace tarvio::shot {

bool openSeriesDetail(support::state::ProviderContainer& container, QString* error) {
  const auto repository = container.read(frame::seriesRepositoryProvider);
  if (!repository) {
    *error = QStringLiteral("no series without a session");
    return false;
  }
  const auto categories = support::blockingWait(repository->getCategories());
  const auto panelCategory = std::find_if(categories.begin(), categories.end(), [](const auto& c) {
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
  if (episodes.size() >= 2) {
    const auto episode = episodes[1].copyWith(series.seriesId, series.name);
    support::blockingWait(repository->saveEpisodeProgress(episode, 1290, 2580));
  }
  const auto router = container.read(frame::appRouterProvider);
  const std::string location = "/series/" + std::to_string(series.seriesId);
  router->push(location, series);
  spinUntil([&] { return router->location() == location; }, 3000);
  return router->location() == location;
}

}  // namespace tarvio::shot
