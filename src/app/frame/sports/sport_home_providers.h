#pragma once

#include <optional>

#include "frame/sports/sport_home_live_preview.h"
#include "support/state/future_provider.h"

namespace tarvio::frame {

// What the home's sport card says (auto-disposed). These least forms know no live match (no
// preview, a World Cup count of 0); the sports hub's own replace them at the app entry.
extern const support::state::FutureProvider<std::optional<SportHomeLivePreview>>
    sportHomeLivePreviewProvider;
extern const support::state::FutureProvider<int> sportHomeWorldCupLiveProvider;

}  // namespace tarvio::frame
