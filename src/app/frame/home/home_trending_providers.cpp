/*
 * Defines the providers for the most watched channels, their ranks and the genre rows, along with
 * the two durations as providers of their own so that they can be overridden. The channels are
 * fetched again when the live repository changes; the ranks also follow the account and a
 * repeating timer.
 */
#include "frame/home/home_trending_providers.h"

#include <memory>

#include <QCoro/QCoroTask>

#include <QTimer>

#include "frame/catalogue/live_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/session/auth_state.h"

namespace tarvio::frame {

using support::state::Ref;

const support::state::FutureProvider<std::vector<data::LiveStream>> homeTrendingLiveStreamsProvider(
    "homeTrendingLiveStreamsProvider", [](Ref& ref) -> QCoro::Task<std::vector<data::LiveStream>> {
      auto repository = ref.watch(liveRepositoryProvider);
      if (!repository) co_return std::vector<data::LiveStream>{};
      co_return co_await repository->getTopWatchedStreamsByEpg();
    });

const support::state::Provider<std::chrono::milliseconds> homeTrendingRanksPeriodProvider(
    "homeTrendingRanksPeriodProvider", [](Ref&) { return std::chrono::milliseconds(40'000); });

const support::state::FutureProvider<std::map<std::string, int>> homeTrendingLiveRanksProvider(
    "homeTrendingLiveRanksProvider", [](Ref& ref) -> QCoro::Task<std::map<std::string, int>> {
      ref.keepAlive();
      // One timer per computation: each tick computes the ranks afresh, which ends this timer.
      auto timer = std::make_shared<QTimer>();
      // The period is watched too, so a new value reruns the provider and starts a timer with that
      // interval; the default of 40'000 ms is 40 seconds.
      timer->setInterval(ref.watch(homeTrendingRanksPeriodProvider));
      auto* self = &ref;
      QObject::connect(timer.get(), &QTimer::timeout, [self] { self->invalidateSelf(); });
      timer->start();
      // The callback shares ownership of the timer, which keeps it running after this coroutine
      // has finished, and stops it on disposal so that no later tick uses the captured ref.
      ref.onDispose([timer] { timer->stop(); });
      const auto account = accountIdOf(ref.watch(authProvider));
      auto repository = ref.watch(liveRepositoryProvider);
      // The account and the repository are both watched before this return, so an empty result
      // without a session is worked out again after a sign-in.
      if (!account || !repository) co_return std::map<std::string, int>{};
      co_return co_await repository->getTopWatchedChannelRanksByEpg();
    });

const support::state::Provider<std::chrono::milliseconds> homeGenreBrowseDelayProvider(
    "homeGenreBrowseDelayProvider", [](Ref&) { return std::chrono::milliseconds(1200); });

const support::state::AsyncNotifierProvider<HomeGenreBrowseNotifier> homeGenreBrowseProvider(
    "homeGenreBrowseProvider", [] { return std::make_unique<HomeGenreBrowseNotifier>(); });

}  // namespace tarvio::frame
