#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/common/service_providers.h"
#include "frame/sports/sport_hub_return_providers.h"
#include "sports/sport_hub_match_center_session.h"
#include "sports/sports_event.h"
#include "sports/sports_hub_database_helper.h"
#include "sports/sports_hub_diagnostics.h"
#include "sports/sports_hub_repository.h"
#include "sports/sports_league.h"
#include "sports/sports_standing_row.h"
#include "support/state/future_provider.h"
#include "support/state/provider.h"
#include "support/state/provider_container.h"
#include "support/state/state_notifier_provider.h"

namespace tarvio::sports {

// The sports cache's owner: over sports_hub.db beside the application database of the
// container (the per-user folder, taken at the first open, while that one has not named its
// folder yet).
extern const support::state::Provider<std::shared_ptr<SportsHubDatabaseHelper>>
    sportsHubDatabaseHelperProvider;
// The hub's recorder of timings and counts, one per container (tests put their own).
extern const frame::ServiceProvider<SportsHubDiagnostics> sportsHubDiagnosticsProvider;

extern const support::state::Provider<bool> sportsHubEnabledProvider;
// True from the hub's first frame to its disposal: the hub's data exists only meanwhile.
extern const support::state::StateProvider<bool> sportsHubSessionActiveProvider;
// A new repository for each session of the hub; none outside one.
extern const support::state::Provider<std::shared_ptr<SportsHubRepository>>
    sportsHubRepositoryProvider;
extern const support::state::StateProvider<frame::SportsHubTab> sportsHubTabProvider;
// The league id the standings tab shows.
extern const support::state::StateProvider<std::string> sportsSelectedStandingsLeagueProvider;

// Raised by refreshSportsHubTab; the tab's data provider forces one load and sets it back to 0.
extern const support::state::StateProvider<int> sportsLiveRefreshNonceProvider;
extern const support::state::StateProvider<int> sportsProgramRefreshNonceProvider;
extern const support::state::StateProvider<int> sportsCompetitionsRefreshNonceProvider;
extern const support::state::StateProvider<int> sportsStandingsRefreshNonceProvider;

// The tabs' data (auto-disposed): the repository's answer while the hub's session is active and
// the tab is selected, else the idle value (empty; the built-in competitions).
extern const support::state::FutureProvider<std::vector<SportsEvent>> sportsLiveNowProvider;
extern const support::state::FutureProvider<std::vector<SportsEvent>> sportsProgramTodayProvider;
extern const support::state::FutureProvider<std::vector<SportsLeague>>
    sportsFeaturedCompetitionsProvider;
extern const support::state::FutureProvider<std::vector<SportsStandingRow>> sportsStandingsProvider;

extern const support::state::StateProvider<std::optional<SportHubMatchCenterSession>>
    sportHubMatchCenterProvider;
// Set by the hub's shell after a return from playback; the tab's grid or list consumes it.
extern const support::state::StateProvider<std::optional<frame::SportHubReturnContext>>
    sportHubRestoreRequestProvider;

// The session: activate when the hub is enabled; deactivate writes its diagnostics only once.
void activateSportsHubSession(support::state::ProviderContainer& c);
void deactivateSportsHubSession(support::state::ProviderContainer& c);
// Every entry into a tab reads its data again.
void onSportsHubTabEntered(support::state::ProviderContainer& c, frame::SportsHubTab tab);
// One forced load of the tab's data.
void refreshSportsHubTab(support::state::ProviderContainer& c, frame::SportsHubTab tab);
// From the competitions tab to the standings of a league.
void openStandingsForLeague(support::state::ProviderContainer& c, std::string leagueId);
void openSportHubMatchCenter(support::state::ProviderContainer& c, SportsEvent event, int index,
                             frame::SportsHubTab tab, double scrollOffset);
void closeSportHubMatchCenter(support::state::ProviderContainer& c);

}  // namespace tarvio::sports
