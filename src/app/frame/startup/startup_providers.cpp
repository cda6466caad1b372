/*
 * Holds the shared state of the start-up run and the small functions that drive it. Milestones are
 * turned into a stage and a target and go to the progress notifier, while two boolean providers
 * act as gates that other code can watch. The counts preload is built from its delay and then told
 * of session changes through a listener on the auth state.
 */
#include "frame/startup/startup_providers.h"

#include <algorithm>
#include <array>
#include <utility>

#include "frame/catalogue/live_providers.h"
#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/session/auth_providers.h"

namespace tarvio::frame {

using support::state::ProviderContainer;
using support::state::Ref;

namespace {

struct Milestone {
  StartupBootStage stage;
  double target;
};

// The row index is the number callers pass, so moving or inserting a row changes what existing
// calls report. Targets rise from row to row; milestone 3, for example, means loadingMovies at
// 0.48.
constexpr std::array<Milestone, 7> kMilestones{{
    {StartupBootStage::connectingServers, 0.0},
    {StartupBootStage::connectingServers, 0.12},
    {StartupBootStage::loadingLive, 0.28},
    {StartupBootStage::loadingMovies, 0.48},
    {StartupBootStage::loadingSeries, 0.68},
    {StartupBootStage::finalizing, 0.88},
    {StartupBootStage::finalizing, 1.0},
}};

}  // namespace

// Gives out a plain pointer that owns nothing. A clock put in its place must outlive the progress
// notifier, which keeps a reference to it.
const support::state::Provider<const support::Clock*> clockProvider("clockProvider", [](Ref&) {
  return &support::Clock::system();
});

const support::state::StateNotifierProvider<StartupProgressNotifier> startupProgressProvider(
    "startupProgressProvider", [](Ref& ref) {
      // The notifier stops its timer when it goes with the provider.
      return std::make_unique<StartupProgressNotifier>(*ref.watch(clockProvider));
    });

void reportStartupProgress(ProviderContainer& c, StartupBootStage stage, double target) {
  c.notifier(startupProgressProvider).setTarget(stage, target);
}

void reportStartupMilestone(ProviderContainer& c, int milestone) {
  // Out-of-range numbers take the nearest end: -1 gives row 0 and 9 gives row 6. The upper bound
  // has to follow the size of the table.
  const auto& row = kMilestones[static_cast<std::size_t>(std::clamp(milestone, 0, 6))];
  reportStartupProgress(c, row.stage, row.target);
}

const support::state::StateProvider<bool> contentCacheReadyProvider("contentCacheReadyProvider",
                                                                    false);

void markContentCacheReady(ProviderContainer& c) {
  // The bar is completed before the gate opens, so code reacting to the gate finds the progress
  // already at 1.
  c.notifier(startupProgressProvider).complete();
  c.notifier(contentCacheReadyProvider).set(true);
}

const support::state::StateProvider<bool> splashExitReadyProvider("splashExitReadyProvider", false);

void markSplashExitReady(ProviderContainer& c) { c.notifier(splashExitReadyProvider).set(true); }

void resetSplashExitGate(ProviderContainer& c) { c.notifier(splashExitReadyProvider).set(false); }

const support::state::StateProvider<std::vector<ContentCountsPreload::Load>>
    contentCountsLoadsProvider("contentCountsLoadsProvider", [](Ref&) {
      // The catalogue providers' ordinary category loads.
      return std::vector<ContentCountsPreload::Load>{loadLiveCategories, loadVodCategories,
                                                     loadSeriesCategories};
    });

const support::state::Provider<std::chrono::milliseconds> contentCountsPreloadDelayProvider(
    "contentCountsPreloadDelayProvider", [](Ref&) { return ContentCountsPreload::kDelay; });

const support::state::Provider<std::shared_ptr<ContentCountsPreload>> contentCountsPreloadProvider(
    "contentCountsPreloadProvider", [](Ref& ref) {
      auto preload = std::make_shared<ContentCountsPreload>(
          ref.container(), ref.watch(contentCountsPreloadDelayProvider));
      // The listener holds only a weak pointer and so does not keep the preload alive; a session
      // change that comes after its end is dropped.
      std::weak_ptr<ContentCountsPreload> weak = preload;
      ref.listen(authProvider,
                 [weak](const std::optional<AuthState>& previous, const AuthState& next) {
                   auto p = weak.lock();
                   if (!p) return;
                   // With no previous state the session counts as signed out, so a first state
                   // that is already authenticated arrives as false, then true.
                   const bool was = previous && previous->status == AuthStatus::authenticated;
                   p->sessionChanged(was, next.status == AuthStatus::authenticated);
                 });
      return preload;
    });

}  // namespace tarvio::frame
