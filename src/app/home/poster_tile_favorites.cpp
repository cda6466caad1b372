/*
 * Keeps two id sets in step with the favourite providers and sends toggles to the matching
 * repository and toggle provider. The toggle path never edits the sets: a star changes once a
 * provider delivers ids that differ from the held ones. Each coroutine takes a life token before
 * its first wait and checks it before using members again.
 */
#include "home/poster_tile_favorites.h"

#include <exception>
#include <utility>
#include <vector>

#include <QCoro/QCoroTask>

#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "support/state/provider_container.h"

namespace tarvio::home {

namespace {

// The set an answer holds; false while it loads or failed (the last set stays).
bool take(std::set<std::int64_t>& held,
          const support::state::AsyncValue<std::set<std::int64_t>>& value) {
  // An equal set also gives false, so a repeated answer such as {3, 7} over {3, 7} sends no
  // signal.
  if (!value.isData() || held == *value.value()) return false;
  held = *value.value();
  return true;
}

}  // namespace

PosterTileFavorites::PosterTileFavorites(support::state::ProviderContainer& container)
    : m_container(container) {
  m_moviesSub = container.listen(frame::vodFavoriteIdsProvider, [this](const auto&, const auto& v) {
    if (take(m_movies, v)) emit moviesChanged();
  });
  m_seriesSub =
      container.listen(frame::seriesFavoriteIdsProvider, [this](const auto&, const auto& v) {
        if (take(m_series, v)) emit seriesChanged();
      });
  // Picks up ids that are already loaded. No signal is sent, as nobody can be connected during
  // construction.
  take(m_movies, container.read(frame::vodFavoriteIdsProvider));
  take(m_series, container.read(frame::seriesFavoriteIdsProvider));
}

PosterTileFavorites::~PosterTileFavorites() { m_life.end(); }

bool PosterTileFavorites::isFavorite(Kind kind, std::int64_t id) const {
  return (kind == Kind::movie ? m_movies : m_series).contains(id);
}

QCoro::Task<bool> PosterTileFavorites::toggle(Kind kind, std::int64_t id) {
  if (id <= 0) co_return false;
  const auto life = m_life.watch();
  try {
    auto toggling = kind == Kind::movie ? toggleMovie(id) : toggleSeries(id);
    const bool made = co_await std::move(toggling);
    // A toggle that finishes after this object has gone reports false, even if the store was
    // changed.
    co_return made&& life.alive();
  } catch (const std::exception&) {
    // As the cinematic covers' toggle: the star keeps showing the stored set.
    co_return false;
  }
}

QCoro::Task<bool> PosterTileFavorites::toggleMovie(std::int64_t id) {
  auto repository = m_container.read(frame::vodRepositoryProvider);
  if (!repository) co_return false;
  const auto life = m_life.watch();
  data::VodStream movie;
  movie.streamId = id;
  // The set held now decides the direction: an id in it goes on as a record with only the id, any
  // other must first be found in the cache.
  if (!isFavorite(Kind::movie, id)) {
    auto cached = co_await repository->resolveCachedMovie(id);
    // Life is tested before the container is read below, because that reference belongs to this
    // object.
    if (!life.alive() || !cached) co_return false;
    movie = std::move(*cached);
  }
  // Kept in a local so the callable still exists while the coroutine it started is waiting.
  const auto toggle = m_container.read(frame::vodFavoriteToggleProvider);
  co_await toggle(std::move(movie));
  co_return true;
}

QCoro::Task<bool> PosterTileFavorites::toggleSeries(std::int64_t id) {
  auto repository = m_container.read(frame::seriesRepositoryProvider);
  if (!repository) co_return false;
  const auto life = m_life.watch();
  data::SeriesListItem series;
  series.seriesId = id;
  if (!isFavorite(Kind::series, id)) {
    // The list stays in the coroutine frame during the wait. It holds one id, so the front entry
    // is the title.
    const std::vector<std::int64_t> ids{id};
    auto cached = co_await repository->getCachedSeriesByIds(ids);
    if (!life.alive() || cached.empty()) co_return false;
    series = std::move(cached.front());
  }
  const auto toggle = m_container.read(frame::seriesFavoriteToggleProvider);
  co_await toggle(std::move(series));
  co_return true;
}

// The object keeps a reference to the container that builds it, so that container must outlive its
// use.
const support::state::Provider<std::shared_ptr<PosterTileFavorites>> posterTileFavoritesProvider(
    "posterTileFavoritesProvider", [](support::state::Ref& ref) {
      return std::make_shared<PosterTileFavorites>(ref.container());
    });

}  // namespace tarvio::home
