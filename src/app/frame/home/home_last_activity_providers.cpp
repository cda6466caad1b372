/*
 * Defines the providers behind the two home styles. The classic one asks for a series pick first
 * and asks for a movie only when that gives nothing, so it yields a single model; the cosmic one
 * hands the work to its notifier.
 */
#include "frame/home/home_last_activity_providers.h"

#include <memory>

#include <QCoro/QCoroTask>

#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/home/home_last_activity_picks.h"

namespace tarvio::frame {

using support::state::Ref;

const support::state::FutureProvider<std::optional<HomeLastActivityModel>> homeLastActivityProvider(
    "homeLastActivityProvider", [](Ref& ref) -> QCoro::Task<std::optional<HomeLastActivityModel>> {
      // Both repositories are watched before the first co_await, so a change of either reruns the
      // pick even when a series hero is found and the movies are never asked.
      auto series = ref.watch(seriesRepositoryProvider);
      auto movies = ref.watch(vodRepositoryProvider);
      if (series) {
        auto hero = co_await HomeLastActivityPicks::seriesPick(series);
        if (hero) co_return HomeLastActivityModel::of(std::move(*hero));
      }
      if (movies) {
        auto hero = co_await HomeLastActivityPicks::moviePick(movies);
        if (hero) co_return HomeLastActivityModel::of(std::move(*hero));
      }
      co_return std::nullopt;
    });

const support::state::AsyncNotifierProvider<HomeLastActivityCosmicNotifier>
    homeLastActivityCosmicProvider("homeLastActivityCosmicProvider", [] {
      return std::make_unique<HomeLastActivityCosmicNotifier>();
    });

}  // namespace tarvio::frame
