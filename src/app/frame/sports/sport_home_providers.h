#pragma once

#include <optional>

#include "frame/sports/sport_home_live_preview.h"
#include "support/state/future_provider.h"

namespace tarvio::frame {

// What the home's sport card says. Until the sports hub publishes its fixtures these know no
// live match: no preview and a World Cup count of 0.
extern const support::state::FutureProvider<std::optional<SportHomeLivePreview>>
    sportHomeLivePreviewProvider;
extern const support::state::FutureProvider<int> sportHomeWorldCupLiveProvider;

}  // namespace tarvio::frame
