/*
 * Supplies defaults for the home's sport card that finish without waiting and read no other
 * provider, so the card gets an answer even with no sports source behind it.
 */
#include "frame/sports/sport_home_providers.h"

#include <QCoro/QCoroTask>

namespace tarvio::frame {

using support::state::Ref;

const support::state::FutureProvider<std::optional<SportHomeLivePreview>>
    sportHomeLivePreviewProvider(
        "sportHomeLivePreviewProvider",
        [](Ref&) -> QCoro::Task<std::optional<SportHomeLivePreview>> { co_return std::nullopt; },
        true);

const support::state::FutureProvider<int> sportHomeWorldCupLiveProvider(
    "sportHomeWorldCupLiveProvider", [](Ref&) -> QCoro::Task<int> { co_return 0; }, true);

}  // namespace tarvio::frame
