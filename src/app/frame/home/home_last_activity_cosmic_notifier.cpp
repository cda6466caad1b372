/*
 * Loads the series hero and the movie hero through HomeLastActivityPicks and publishes them as one
 * model. build() must run first, as it stores the container that load() reads the repositories
 * from. Both build() and warmFromCache() note the generation before they load and compare it
 * afterwards; reset() raises it, so picks begun under a former account are dropped when they
 * arrive.
 */
#include "frame/home/home_last_activity_cosmic_notifier.h"

#include <utility>

#include <QCoro/QCoroTask>

#include <QTimer>

#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/home/home_last_activity_picks.h"
#include "frame/session/auth_providers.h"
#include "support/state/provider_container.h"

namespace tarvio::frame {

QCoro::Task<HomeLastActivityCosmicModel> HomeLastActivityCosmicNotifier::build(
    support::state::Ref& ref) {
  m_container = &ref.container();
  const support::LifeToken::Watch life = m_life.watch();
  ref.listen(authProvider,
             [this, life](const std::optional<AuthState>& previous, const AuthState& next) {
               // A change in the auth state that keeps the same account id leaves the heroes
               // alone.
               if (life.expired() || accountIdOf(previous) == accountIdOf(next)) return;
               reset();
               if (next.status != AuthStatus::authenticated) return;
               // The repository providers see the new session after this listener.
               QTimer::singleShot(0, [this, life] {
                 if (!life.expired()) warmFromCache();
               });
             });
  const auto generation = m_generation;
  auto model = co_await load();
  if (life.expired()) co_return HomeLastActivityCosmicModel{};
  // A reset during the load made this model stale, so the state as it stands now is returned in
  // its place.
  if (generation != m_generation) co_return current().value_or(HomeLastActivityCosmicModel{});
  if (model.hasHero()) setData(model);
  warmFromCache();
  co_return model;
}

QCoro::Task<void> HomeLastActivityCosmicNotifier::warmFromCache() {
  const support::LifeToken::Watch life = m_life.watch();
  const auto generation = m_generation;
  auto model = co_await load();
  if (life.expired() || generation != m_generation) co_return;
  // An empty result is not published, so heroes already shown stay.
  if (model.hasHero()) setData(std::move(model));
}

void HomeLastActivityCosmicNotifier::reset() {
  // A load that noted generation 3 finds 4 here once it resumes, and drops its result.
  ++m_generation;
  setData(HomeLastActivityCosmicModel{});
}

QCoro::Task<HomeLastActivityCosmicModel> HomeLastActivityCosmicNotifier::load() {
  HomeLastActivityCosmicModel model;
  if (!m_container) co_return model;
  auto series = m_container->read(seriesRepositoryProvider);
  auto movies = m_container->read(vodRepositoryProvider);
  if (series) model.seriesHero = co_await HomeLastActivityPicks::seriesPick(series);
  if (movies) model.movieHero = co_await HomeLastActivityPicks::moviePick(movies);
  co_return model;
}

}  // namespace tarvio::frame
