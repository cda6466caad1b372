/*
 * Flips the favourite state of one cover and reports the result. The cover's kind decides which id
 * set and which toggle are read from the container; the toggle is then awaited through one common
 * function. The message is derived from the state read before the toggle, so that read has to come
 * first.
 */
#include "home/cosmic_cover_favorite.h"

#include <chrono>
#include <exception>
#include <set>

#include <QCoro/QCoroTask>

#include "frame/catalogue/live_providers.h"
#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "support/state/provider_container.h"
#include "ui/controls/snack_messages.h"

namespace tarvio::home {

namespace {

// Ids that have no value, such as before they are loaded, count as not containing the item.
bool contains(const support::state::AsyncValue<std::set<std::int64_t>>& ids, std::int64_t id) {
  return ids.value() && ids.value()->contains(id);
}

}  // namespace

// The item, strings and callback are taken by value because they are used across the suspension;
// the container is a reference and must live until the task ends.
QCoro::Task<void> toggleCosmicCoverFavorite(support::state::ProviderContainer& container,
                                            CosmicCoverItem item, ui::AppStrings strings,
                                            std::function<bool()> stillShown) {
  // The toggle functions are kept here while their tasks run: a coroutine lambda's captures
  // live in the function object.
  bool wasFavorite = false;
  frame::FavoriteToggle liveToggle;
  frame::VodFavoriteToggle movieToggle;
  frame::SeriesFavoriteToggle seriesToggle;
  std::function<QCoro::Task<void>()> toggle;
  if (const auto* live = std::get_if<CosmicLiveCover>(&item)) {
    wasFavorite = contains(container.read(frame::favoriteIdsProvider), live->stream.streamId);
    liveToggle = container.read(frame::favoriteToggleProvider);
    // The toggle is captured by reference to the local above, which stays in the coroutine frame;
    // the stream is a copy.
    toggle = [&liveToggle, stream = live->stream] { return liveToggle(stream); };
  } else if (const auto* movie = std::get_if<CosmicMovieCover>(&item)) {
    wasFavorite = contains(container.read(frame::vodFavoriteIdsProvider), movie->movie.streamId);
    movieToggle = container.read(frame::vodFavoriteToggleProvider);
    toggle = [&movieToggle, stream = movie->movie] { return movieToggle(stream); };
  } else {
    const auto& series = std::get<CosmicSeriesCover>(item).series;
    wasFavorite = contains(container.read(frame::seriesFavoriteIdsProvider), series.seriesId);
    seriesToggle = container.read(frame::seriesFavoriteToggleProvider);
    toggle = [&seriesToggle, series] { return seriesToggle(series); };
  }
  try {
    if (toggle) co_await toggle();
  } catch (const std::exception&) {
    co_return;
  }
  // Asked only after the await, since the screen may have gone meanwhile; an empty callback means
  // no message. A cover that was a favourite before is reported as removed.
  if (stillShown && stillShown()) showCosmicFavoriteSnack(strings, !wasFavorite);
}

void showCosmicFavoriteSnack(const ui::AppStrings& strings, bool added) {
  ui::SnackMessages::show(added ? strings.cosmicFavoriteAdded() : strings.cosmicFavoriteRemoved(),
                          std::chrono::milliseconds(kCosmicFavoriteSnackMs));
}

}  // namespace tarvio::home
