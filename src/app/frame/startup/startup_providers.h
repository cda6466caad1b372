#pragma once

#include <chrono>
#include <memory>
#include <vector>

#include "frame/startup/content_counts_preload.h"
#include "frame/startup/startup_boot_stage.h"
#include "frame/startup/startup_progress_notifier.h"
#include "support/state/provider.h"
#include "support/state/provider_container.h"
#include "support/state/state_notifier_provider.h"
#include "support/time/clock.h"

namespace tarvio::frame {

// "Now" for the frame's timers (tests pin it).
extern const support::state::Provider<const support::Clock*> clockProvider;

extern const support::state::StateNotifierProvider<StartupProgressNotifier> startupProgressProvider;
void reportStartupProgress(support::state::ProviderContainer& c, StartupBootStage stage,
                           double target);
// Rows 0..6 of the milestone table; other numbers are clamped into it.
void reportStartupMilestone(support::state::ProviderContainer& c, int milestone);

// The content gate: opened once the catalogue caches are ready enough, never closed again.
extern const support::state::StateProvider<bool> contentCacheReadyProvider;
void markContentCacheReady(support::state::ProviderContainer& c);
// The splash exit gate: opened when the splash's exit animation ends, closed when a boot starts.
extern const support::state::StateProvider<bool> splashExitReadyProvider;
void markSplashExitReady(support::state::ProviderContainer& c);
void resetSplashExitGate(support::state::ProviderContainer& c);

// The category loads the preload runs (the catalogue providers add theirs at start).
extern const support::state::StateProvider<std::vector<ContentCountsPreload::Load>>
    contentCountsLoadsProvider;
extern const support::state::Provider<std::chrono::milliseconds> contentCountsPreloadDelayProvider;
// Kept alive by the root application for the whole run.
extern const support::state::Provider<std::shared_ptr<ContentCountsPreload>>
    contentCountsPreloadProvider;

}  // namespace tarvio::frame
