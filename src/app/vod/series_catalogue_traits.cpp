/*
 * Fits the series records to the generic catalogue screen: it draws an item as a browse tile,
 * stores and finds the remembered place, and opens what was chosen. A chosen item enters through
 * open(), which hands a row with an episode to resume over to resume() and otherwise pushes the
 * series page. Both run as coroutines that ask alive() after a wait and stop without a word once
 * it says no. They hold the container by reference, so it must outlive them.
 */
#include "vod/series_catalogue_traits.h"

#include <cmath>
#include <utility>

#include <QCoro/QCoroTask>

#include <QStringList>

#include "frame/parental/request_adult_access.h"
#include "frame/routes/router_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "playback/active_player_kind.h"
#include "support/router/router.h"
#include "support/state/provider_container.h"

namespace tarvio::vod {

VodBrowseTile SeriesCatalogueTraits::tile(const Item& item, bool inContinue) {
  VodBrowseTile tile;
  tile.itemId = item.seriesId;
  tile.title = QString::fromStdString(item.name);
  tile.poster = QString::fromStdString(item.cover);
  tile.year = QString::fromStdString(item.yearLabel());
  tile.subtitle = subtitle(item);
  tile.rating = QString::fromStdString(item.rating);
  // The record holds a percentage while the tile wants a fraction: 42 becomes 0.42. A missing, NaN
  // or infinite value counts as unknown and gives 0.
  const bool known = item.resumeProgressPct && std::isfinite(*item.resumeProgressPct);
  const double own = known ? *item.resumeProgressPct / 100.0 : 0;
  // Outside the continue category the tile's own progress stays unset, even when the item has one.
  if (inContinue && known) tile.progress = own;
  // Given no progress, the poster falls back to the item's own.
  tile.posterProgress = own;
  tile.continueWatching = inContinue;
  return tile;
}

QString SeriesCatalogueTraits::subtitle(const Item& item) {
  QStringList parts;
  // Empty parts are left out before joining, so a series without a genre gives "2019 · S01E02"
  // with no doubled separator.
  for (const std::string& part :
       {item.yearLabel(), item.genre, item.resumeEpisodeLabel.value_or("")}) {
    if (!part.empty()) parts << QString::fromStdString(part);
  }
  return parts.join(QStringLiteral(" · "));
}

bool SeriesCatalogueTraits::isRestorable(const std::string& id) {
  return frame::isSeriesBrowseRestoreCategoryId(id);
}

std::size_t SeriesCatalogueTraits::indexIn(const frame::NavigationMemory& memory,
                                           const std::vector<Item>& list) {
  return memory.indexForSeries(list, [](const Item& item) { return item.seriesId; });
}

QCoro::Task<void> SeriesCatalogueTraits::storeBrowse(frame::AppPreferencesNotifier& preferences,
                                                     std::string id,
                                                     std::optional<std::int64_t> item) {
  co_await preferences.setLastSeriesBrowse(std::move(id), item);
}

QCoro::Task<void> SeriesCatalogueTraits::storeOffset(frame::AppPreferencesNotifier& preferences,
                                                     double offset) {
  co_await preferences.setLastSeriesGridScroll(offset);
}

QCoro::Task<void> SeriesCatalogueTraits::open(support::state::ProviderContainer& container,
                                              Item item,
                                              std::optional<std::string> selectedCategory,
                                              playback::ControllerRuntime runtime,
                                              std::function<bool()> alive) {
  // The resume path asks the adult gate itself, under the episode's label, so it must branch off
  // before the question below or the user could be asked twice.
  if (item.resumeEpisodeId) {
    co_await resume(container, std::move(item), std::move(runtime), std::move(alive));
    co_return;
  }
  const std::string label = "series:" + std::to_string(item.seriesId);
  const bool allowed =
      co_await frame::requestAdultAccess(container, label, item.isAdult, item.categoryName);
  // The question may stay open for long; the screen can be gone by the time it is answered.
  if (!allowed || !alive()) co_return;
  // Any selected category, a virtual one too; the save runs on its own.
  if (selectedCategory) {
    container.notifier(frame::appPreferencesProvider)
        .setLastSeriesBrowse(selectedCategory, item.seriesId);
  }
  const std::string location = "/series/" + std::to_string(item.seriesId);
  container.read(frame::appRouterProvider)->push(location, item);
}

QCoro::Task<void> SeriesCatalogueTraits::resume(support::state::ProviderContainer& container,
                                                Item item, playback::ControllerRuntime runtime,
                                                std::function<bool()> alive) {
  const std::int64_t episodeId = *item.resumeEpisodeId;
  const std::string label = "series_episode:" + std::to_string(episodeId);
  const bool allowed =
      co_await frame::requestAdultAccess(container, label, item.isAdult, item.categoryName);
  // The gate comes before the other players are stopped, so a refusal leaves them playing.
  if (!allowed || !alive()) co_return;
  const auto repository = container.read(frame::seriesRepositoryProvider);
  if (!repository) co_return;
  const auto progress = co_await repository->getEpisodeProgress(episodeId);
  if (!progress || !alive()) co_return;
  co_await runtime.playbackGate().stopAll(playback::ActivePlayerKind::vod);
  if (!alive()) co_return;
  // The episode is handed over before the player's route is pushed, so the page opens with it
  // already set.
  co_await frame::resumeEpisodePlayback(container, *progress, item.name);
  if (!alive()) co_return;
  container.read(frame::appRouterProvider)->push("/vod-player");
}

}  // namespace tarvio::vod
