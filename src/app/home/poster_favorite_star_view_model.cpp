/*
 * Shows one title's state from the shared favourites object and passes presses on to it. Until
 * servicesArrived stores that object, favorite gives false and toggle does nothing. The toggle's
 * result is dropped: the star changes only when the shared object signals a new set.
 */
#include "home/poster_favorite_star_view_model.h"

#include <cstdint>
#include <utility>

#include <QCoro/QCoroTask>

#include "home/poster_tile_favorites.h"
#include "support/state/provider_container.h"

namespace tarvio::home {

namespace {

PosterTileFavorites::Kind kindOf(bool series) {
  return series ? PosterTileFavorites::Kind::series : PosterTileFavorites::Kind::movie;
}

}  // namespace

PosterFavoriteStarViewModel::PosterFavoriteStarViewModel(QObject* parent)
    : ScopedViewModel(parent) {}

PosterFavoriteStarViewModel::~PosterFavoriteStarViewModel() { m_life.end(); }

void PosterFavoriteStarViewModel::servicesArrived(support::state::ProviderContainer& container) {
  m_favorites = container.read(posterTileFavoritesProvider);
  // The kind is compared when a signal arrives, so a tile switched between movies and series needs
  // no new connection.
  const auto kindChanged = [this](bool series) {
    return [this, series] {
      if (m_series == series) emit favoriteChanged();
    };
  };
  connect(m_favorites.get(), &PosterTileFavorites::moviesChanged, this, kindChanged(false));
  connect(m_favorites.get(), &PosterTileFavorites::seriesChanged, this, kindChanged(true));
  // The shared sets may have been filled before this tile connected, so the star is read again
  // now.
  emit favoriteChanged();
}

void PosterFavoriteStarViewModel::setSeries(bool series) {
  if (series == m_series) return;
  m_series = series;
  emit titleChanged();
  emit favoriteChanged();
}

void PosterFavoriteStarViewModel::setItemId(double id) {
  if (id == m_itemId) return;
  m_itemId = id;
  emit titleChanged();
  emit favoriteChanged();
}

bool PosterFavoriteStarViewModel::favorite() const {
  return m_favorites &&
         m_favorites->isFavorite(kindOf(m_series), static_cast<std::int64_t>(m_itemId));
}

void PosterFavoriteStarViewModel::toggle() {
  if (!m_favorites || m_busy || m_itemId <= 0) return;
  m_busy = true;
  emit busyChanged();
  // The shared stars check their own life after each wait; this step checks the star's.
  [](PosterFavoriteStarViewModel* self, PosterTileFavorites::Kind kind,
     std::int64_t id) -> QCoro::Task<void> {
    // The lambda has parameters instead of captures: parameters live in the coroutine frame, while
    // captures would die with the temporary lambda at the first wait. The token is taken before
    // that wait, as self may be gone after it.
    const auto life = self->m_life.watch();
    auto toggling = self->m_favorites->toggle(kind, id);
    co_await std::move(toggling);
    if (!life.alive()) co_return;
    self->m_busy = false;
    emit self->busyChanged();
  }(this, kindOf(m_series), static_cast<std::int64_t>(m_itemId));
}

}  // namespace tarvio::home
