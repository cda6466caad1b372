#pragma once

#include <optional>

#include "frame/home/home_last_activity_cosmic_notifier.h"
#include "frame/home/home_last_activity_model.h"
#include "support/state/async_notifier_provider.h"
#include "support/state/future_provider.h"

namespace tarvio::frame {

// The classic home's one pick: an episode to continue, else a recently watched series, else a
// movie to continue; none when nothing is left after the parental rules.
extern const support::state::FutureProvider<std::optional<HomeLastActivityModel>>
    homeLastActivityProvider;
// The cinematic home's series and movie picks; kept alive.
extern const support::state::AsyncNotifierProvider<HomeLastActivityCosmicNotifier>
    homeLastActivityCosmicProvider;

}  // namespace tarvio::frame
