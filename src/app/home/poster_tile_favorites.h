#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include <QCoro/QCoroFwd>

#include <QObject>

#include "support/coro/life_token.h"
#include "support/state/provider.h"
#include "support/state/subscription.h"

namespace tarvio::support::state {
class ProviderContainer;
}

namespace tarvio::home {

// The favourite stars of every poster tile of one container: the movie and the series favourite
// ids, watched once for all tiles (a toggle anywhere changes every tile of that title), and the
// toggle by id. A title becomes a favourite only as the catalogue cache holds it, whole: the
// favourite is what later plays, so a tile's few fields never stand in for it. Removing one needs
// only its id. UI thread only.
class PosterTileFavorites : public QObject {
  Q_OBJECT

 public:
  enum class Kind { movie, series };

  explicit PosterTileFavorites(support::state::ProviderContainer& container);
  ~PosterTileFavorites() override;

  bool isFavorite(Kind kind, std::int64_t id) const;
  // Adds or removes the title; false when nothing changed (no session, a title the cache does
  // not hold, a failing store).
  QCoro::Task<bool> toggle(Kind kind, std::int64_t id);

 signals:
  void moviesChanged();
  void seriesChanged();

 private:
  QCoro::Task<bool> toggleMovie(std::int64_t id);
  QCoro::Task<bool> toggleSeries(std::int64_t id);

  support::state::ProviderContainer& m_container;
  std::set<std::int64_t> m_movies;
  std::set<std::int64_t> m_series;
  support::state::Subscription m_moviesSub;
  support::state::Subscription m_seriesSub;
  support::LifeToken m_life;
};

// The container's one set of stars.
extern const support::state::Provider<std::shared_ptr<PosterTileFavorites>>
    posterTileFavoritesProvider;

}  // namespace tarvio::home
