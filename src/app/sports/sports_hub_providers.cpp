/*
 * Wires the hub's state together: a session switch gates the repository, the selected tab gates
 * each tab's load, and the functions at the end change that state for the UI. While the session is
 * off or another tab is selected, a tab's build returns an idle value without asking the
 * repository. A refresh raises the tab's nonce and invalidates its provider; the next build takes
 * the nonce back to zero and loads with force. Entering a tab invalidates too, but without force.
 * The shared diagnostics are told of each session change and refresh along the way.
 */
#include "sports/sports_hub_providers.h"

#include <utility>

#include <QCoro/QCoroTask>

#include <QDir>
#include <QFileInfo>

#include "frame/common/service_providers.h"
#include "frame/startup/startup_providers.h"
#include "sports/sport_hub_iptv_providers.h"
#include "sports/sports_featured_competitions.h"
#include "sports/sports_world_cup.h"
#include "support/state/shared_with.h"

namespace tarvio::sports {

using frame::SportsHubTab;
using support::state::Ref;

namespace {

// A raised nonce forces one load, however often it was raised before the build ran.
bool takeForcedRefresh(Ref& ref, const support::state::StateProvider<int>& nonce) {
  // Reached through the notifier, not watched, so putting the counter back to zero is no change to
  // a watched value.
  auto& counter = ref.notifier(nonce);
  if (counter.state() <= 0) return false;
  counter.set(0);
  return true;
}

// The repository while the tab is the selected one; none otherwise (the caller's idle value).
std::shared_ptr<SportsHubRepository> repositoryFor(Ref& ref, SportsHubTab own) {
  // Both values are watched before either is judged, so the build depends on the session and the
  // tab even when it ends up idle.
  auto repository = ref.watch(sportsHubRepositoryProvider);
  const SportsHubTab tab = ref.watch(sportsHubTabProvider);
  return tab == own ? repository : nullptr;
}

QCoro::Task<std::vector<SportsEvent>> buildLiveNow(Ref& ref) {
  auto repository = repositoryFor(ref, SportsHubTab::liveNow);
  // Leaves before the nonce is taken, so a refresh raised for a tab that is not selected waits for
  // the build that finds it selected.
  if (!repository) co_return std::vector<SportsEvent>{};
  const bool forced = takeForcedRefresh(ref, sportsLiveRefreshNonceProvider);
  // The local shared pointer lives in the coroutine frame and keeps the repository alive until the
  // load ends, even if the session is switched off meanwhile.
  co_return co_await repository->liveNow(forced);
}

QCoro::Task<std::vector<SportsEvent>> buildProgramToday(Ref& ref) {
  auto repository = repositoryFor(ref, SportsHubTab::programToday);
  if (!repository) co_return std::vector<SportsEvent>{};
  const bool forced = takeForcedRefresh(ref, sportsProgramRefreshNonceProvider);
  co_return co_await repository->programToday(forced);
}

QCoro::Task<std::vector<SportsLeague>> buildCompetitions(Ref& ref) {
  auto repository = repositoryFor(ref, SportsHubTab::competitions);
  // Idle here means the built-in featured list rather than an empty one.
  if (!repository) co_return std::vector<SportsLeague>(SportsFeaturedCompetitions::featured());
  const bool forced = takeForcedRefresh(ref, sportsCompetitionsRefreshNonceProvider);
  co_return co_await repository->featuredCompetitions(forced);
}

QCoro::Task<std::vector<SportsStandingRow>> buildStandings(Ref& ref) {
  auto repository = repositoryFor(ref, SportsHubTab::standings);
  // Watched ahead of the idle return, so the chosen league is a dependency of the build in either
  // case.
  std::string leagueId = ref.watch(sportsSelectedStandingsLeagueProvider);
  if (!repository) co_return std::vector<SportsStandingRow>{};
  const bool forced = takeForcedRefresh(ref, sportsStandingsRefreshNonceProvider);
  std::optional<std::string> season;
  // Only a World Cup league names its season; for others the repository receives none. The test
  // must come before leagueId is moved into the call below.
  if (SportsWorldCup::isWorldCupLeague(leagueId)) season = SportsWorldCup::kSeason;
  co_return co_await repository->standings(std::move(leagueId), forced, std::move(season));
}

const support::state::StateProvider<int>& nonceOf(SportsHubTab tab) {
  switch (tab) {
    case SportsHubTab::liveNow:
      return sportsLiveRefreshNonceProvider;
    case SportsHubTab::programToday:
      return sportsProgramRefreshNonceProvider;
    case SportsHubTab::competitions:
      return sportsCompetitionsRefreshNonceProvider;
    case SportsHubTab::standings:
      return sportsStandingsRefreshNonceProvider;
  }
  // Reached only by a value outside the four enumerators, since each of them returns above.
  return sportsLiveRefreshNonceProvider;
}

}  // namespace

const support::state::Provider<std::shared_ptr<SportsHubDatabaseHelper>>
    sportsHubDatabaseHelperProvider("sportsHubDatabaseHelperProvider", [](Ref& ref) {
      const QString appDatabase = ref.watch(frame::databaseHelperProvider)->path();
      auto diagnostics = ref.watch(sportsHubDiagnosticsProvider);
      // The cache lies beside the application database: with that at /data/app.db the folder is
      // /data. An empty path selects the per-user helper, which finds its folder at its first
      // open.
      std::unique_ptr<SportsHubDatabaseHelper> helper =
          appDatabase.isEmpty() ? SportsHubDatabaseHelper::perUser(diagnostics.get())
                                : std::make_unique<SportsHubDatabaseHelper>(
                                      QFileInfo(appDatabase).absolutePath(), diagnostics.get());
      // The helper holds a bare pointer to the diagnostics, which must outlive it, so their shared
      // pointer is handed over with it.
      return support::state::sharedWith(std::move(helper), diagnostics);
    });

const frame::ServiceProvider<SportsHubDiagnostics> sportsHubDiagnosticsProvider(
    "sportsHubDiagnosticsProvider", [](Ref&) { return std::make_shared<SportsHubDiagnostics>(); });

const support::state::Provider<bool> sportsHubEnabledProvider("sportsHubEnabledProvider",
                                                              [](Ref&) { return true; });

const support::state::StateProvider<bool> sportsHubSessionActiveProvider(
    "sportsHubSessionActiveProvider", false);

const support::state::Provider<std::shared_ptr<SportsHubRepository>> sportsHubRepositoryProvider(
    "sportsHubRepositoryProvider", [](Ref& ref) -> std::shared_ptr<SportsHubRepository> {
      const bool enabled = ref.watch(sportsHubEnabledProvider);
      const bool active = ref.watch(sportsHubSessionActiveProvider);
      // No repository outside an active session. The return comes before the other services are
      // watched, so an idle hub does not ask for the database helper through here.
      if (!enabled || !active) return nullptr;
      auto userAgent = ref.watch(frame::userAgentServiceProvider);
      auto helper = ref.watch(sportsHubDatabaseHelperProvider);
      auto diagnostics = ref.watch(sportsHubDiagnosticsProvider);
      const support::Clock* clock = ref.watch(frame::clockProvider);
      // The repository is built from references and a bare pointer, so the shared owners of the
      // user agent, helper and diagnostics go along with it.
      return support::state::sharedWith(
          std::make_unique<SportsHubRepository>(*userAgent, *helper, *clock, diagnostics.get()),
          userAgent, helper, diagnostics);
    });

const support::state::StateProvider<SportsHubTab> sportsHubTabProvider("sportsHubTabProvider",
                                                                       SportsHubTab::liveNow);
const support::state::StateProvider<std::string> sportsSelectedStandingsLeagueProvider(
    "sportsSelectedStandingsLeagueProvider", std::string("4328"));

// One counter per tab, so a refresh of one does not force a load of another. Above zero means a
// forced load is due; refreshSportsHubTab raises it and the tab's build clears it.
const support::state::StateProvider<int> sportsLiveRefreshNonceProvider(
    "sportsLiveRefreshNonceProvider", 0);
const support::state::StateProvider<int> sportsProgramRefreshNonceProvider(
    "sportsProgramRefreshNonceProvider", 0);
const support::state::StateProvider<int> sportsCompetitionsRefreshNonceProvider(
    "sportsCompetitionsRefreshNonceProvider", 0);
const support::state::StateProvider<int> sportsStandingsRefreshNonceProvider(
    "sportsStandingsRefreshNonceProvider", 0);

const support::state::FutureProvider<std::vector<SportsEvent>> sportsLiveNowProvider(
    "sportsLiveNowProvider", buildLiveNow, true);
const support::state::FutureProvider<std::vector<SportsEvent>> sportsProgramTodayProvider(
    "sportsProgramTodayProvider", buildProgramToday, true);
const support::state::FutureProvider<std::vector<SportsLeague>> sportsFeaturedCompetitionsProvider(
    "sportsFeaturedCompetitionsProvider", buildCompetitions, true);
const support::state::FutureProvider<std::vector<SportsStandingRow>> sportsStandingsProvider(
    "sportsStandingsProvider", buildStandings, true);

// Holds a value while a match centre is open and is empty otherwise.
const support::state::StateProvider<std::optional<SportHubMatchCenterSession>>
    sportHubMatchCenterProvider("sportHubMatchCenterProvider",
                                std::optional<SportHubMatchCenterSession>{});
const support::state::StateProvider<std::optional<frame::SportHubReturnContext>>
    sportHubRestoreRequestProvider("sportHubRestoreRequestProvider",
                                   std::optional<frame::SportHubReturnContext>{});

void activateSportsHubSession(support::state::ProviderContainer& c) {
  // With the hub disabled, neither the session state nor the log is touched.
  if (!c.read(sportsHubEnabledProvider)) return;
  c.notifier(sportsHubSessionActiveProvider).set(true);
  c.read(sportsHubDiagnosticsProvider)->onSessionActivate();
}

void deactivateSportsHubSession(support::state::ProviderContainer& c) {
  // A second call finds the session off and does nothing, so a leave is recorded once.
  if (!c.read(sportsHubSessionActiveProvider)) return;
  const auto diagnostics = c.read(sportsHubDiagnosticsProvider);
  // The visit's summary is written while the session is still active, and the deactivation record
  // follows the switch. If no visit was started, onBackHome writes nothing.
  diagnostics->onBackHome();
  c.notifier(sportsHubSessionActiveProvider).set(false);
  diagnostics->onSessionDeactivate();
}

// Drops what the tab had loaded so that it is built anew. The live tab also drops its IPTV matches
// and channels, which would otherwise stay from the earlier list.
void onSportsHubTabEntered(support::state::ProviderContainer& c, SportsHubTab tab) {
  switch (tab) {
    case SportsHubTab::liveNow:
      c.invalidate(sportsLiveNowProvider);
      c.invalidate(sportHubLiveIptvMatchesProvider);
      c.invalidate(sportHubIptvChannelsProvider);
      return;
    case SportsHubTab::programToday:
      c.invalidate(sportsProgramTodayProvider);
      return;
    case SportsHubTab::competitions:
      c.invalidate(sportsFeaturedCompetitionsProvider);
      return;
    case SportsHubTab::standings:
      c.invalidate(sportsStandingsProvider);
      return;
  }
}

void refreshSportsHubTab(support::state::ProviderContainer& c, SportsHubTab tab) {
  // Also restarts the tab's load timer, so it has to come before the load it measures.
  c.read(sportsHubDiagnosticsProvider)->onRefresh(frame::sportsHubTabName(tab));
  // Raised before the invalidation below: in the other order a rebuild could run first, find zero
  // and load without force.
  c.notifier(nonceOf(tab)).update([](int n) { return n + 1; });
  onSportsHubTabEntered(c, tab);
}

void openStandingsForLeague(support::state::ProviderContainer& c, std::string leagueId) {
  // The league is set before the tab. Selecting the tab first could let the standings build start
  // for the league chosen earlier.
  c.notifier(sportsSelectedStandingsLeagueProvider).set(std::move(leagueId));
  c.notifier(sportsHubTabProvider).set(SportsHubTab::standings);
  // The record names competitions as the tab left, whichever tab was selected before.
  c.read(sportsHubDiagnosticsProvider)->onTabSwitch("competitions", "standings");
  onSportsHubTabEntered(c, SportsHubTab::standings);
}

void openSportHubMatchCenter(support::state::ProviderContainer& c, SportsEvent event, int index,
                             SportsHubTab tab, double scrollOffset) {
  // Keeps the event together with its tab, index and scroll offset, so the place it was opened
  // from is known for as long as the session is held.
  c.notifier(sportHubMatchCenterProvider)
      .set(SportHubMatchCenterSession{std::move(event), tab, index, scrollOffset});
}

void closeSportHubMatchCenter(support::state::ProviderContainer& c) {
  // Clears only the match centre; the selected tab and any restore request stay as they are.
  c.notifier(sportHubMatchCenterProvider).set(std::nullopt);
}

}  // namespace tarvio::sports
