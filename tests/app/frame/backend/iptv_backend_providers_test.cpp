/*
 * Checks how the container's backend selector follows the session, the adaptive preference, the
 * cached route catalogue and the refresh tick, and how the route badge follows the selector.
 * Loopback panels stand for the backends, so their request logs show where credentials went.
 * Catalogue rows are written through the DAO, and the selector then configures itself and probes
 * in the background. Tests therefore wait for a finished probe run before they judge its list or
 * its active backend.
 */
#include "frame/backend/iptv_backend_providers.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "app/frame/frame_test_fixture.h"
#include "frame/backend/iptv_server_base_url_provider.h"
#include "frame/settings/app_preferences_provider.h"
#include "panel/backend/route_selector_ui.h"
#include "panel/backend/store/iptv_backend_state_dao.h"

using namespace std::chrono_literals;
using namespace tarvio;
using namespace tarvio::frame;
using support::blockingWait;

namespace {

// A second loopback panel that accepts the fixture's account: another backend of it.
struct Backend {
  // Accepts the same account as the fixture's panel, so a request sent here would succeed and has
  // to be ruled out by the log.
  Backend() {
    panel.addAccount({.username = panel::test::kUser, .password = panel::test::kPassword});
    panel.start();
  }
  std::string host() const { return panel.baseUrl(); }
  panel::IptvBackendEndpoint endpoint(std::string id) const {
    return {std::move(id), host(), std::nullopt, 0};
  }
  test_panel::TestPanel panel;
};

class IptvBackendProvidersTest : public ::testing::Test {
 protected:
  // The prober is made outside the container's build: its requests are not the container's.
  std::unique_ptr<support::state::ProviderContainer> makeContainer(
      std::chrono::milliseconds apiLimit = 1500ms) {
    // The last limit is the one tests vary: 1500 ms ends ordinary probes soon, while the
    // held-answer test passes two minutes so that the limit cannot end its probe.
    auto prober = std::make_shared<panel::BackendProber>(
        nullptr, panel::BackendProbeLimits{300ms, 300ms, apiLimit}, support::Clock::system());
    return std::make_unique<support::state::ProviderContainer>(fixture.overrides({
        backendProberProvider.overrideWithValue(prober),
        routeIndicatorHideDelayProvider.overrideWithValue(400ms),
    }));
  }
  void signIn(support::state::ProviderContainer& c) {
    ASSERT_TRUE(
        blockingWait(c.notifier(authProvider).loginFromResolvedCredentials(fixture.credentials())));
  }
  void setAdaptive(support::state::ProviderContainer& c, bool on) {
    // The stored preferences are loaded first, so that their load cannot arrive after the change
    // and cover it.
    blockingWait(c.notifier(appPreferencesProvider).loaded());
    blockingWait(c.notifier(appPreferencesProvider).setAdaptiveBackendEnabled(on));
  }
  // The selector is also not probing before its first run, so the time of the last probe is what
  // tells a finished run from one that has not begun.
  static bool configured(ObservedBackendSelector* s) {
    return s->accountId().has_value() && !s->isProbing() && s->lastProbeAt().has_value();
  }
  // Compares addresses and not ids, since the address decides where credentials are sent.
  static bool lists(const ObservedBackendSelector* s, const std::string& base) {
    return std::any_of(s->endpoints().begin(), s->endpoints().end(),
                       [&](const auto& e) { return e.baseUrl() == base; });
  }

  test::FrameFixture fixture;
};

TEST_F(IptvBackendProvidersTest, AdaptiveOffUsesTheAccountAddressAndNeverFailsOver) {
  auto c = makeContainer();
  // Switched off before the selector is first read and before the sign-in, so neither finds it on.
  setAdaptive(*c, false);
  auto* selector = c->read(backendSelectorServiceProvider);
  signIn(*c);
  // Gives an unwanted configuration time to show up before the checks that nothing was configured.
  test::FrameFixture::spin(100);

  EXPECT_EQ(c->read(iptvServerBaseUrlProvider), fixture.panel.baseUrl());
  EXPECT_FALSE(selector->enabled());
  EXPECT_FALSE(selector->accountId().has_value());
  EXPECT_EQ(blockingWait(tryIptvBackendPlaybackFailover(*c, "decoder")), std::nullopt);
  showRouteIndicatorFromRef(*c);
  EXPECT_EQ(c->read(routeIndicatorProvider), std::nullopt);
}

TEST_F(IptvBackendProvidersTest, CredentialsGoOnlyToListedBackendsAndASignOutClearsTheSelector) {
  Backend route, dropped;
  {
    // The cached route catalogue lists one backend; a state saved earlier still names another.
    panel::IptvRoutesCacheDao routes(*fixture.database);
    blockingWait(routes.replaceCatalog({route.endpoint("r1")}, 3, std::nullopt));
  }
  auto c = makeContainer();
  signIn(*c);
  // The saved state is keyed by the account's id, which is known only after the sign-in. It is
  // written before this test first reads the selector.
  const auto accountId = c->read(authProvider).session->account.id;
  {
    panel::IptvBackendStateDao states(*fixture.database, support::Clock::system());
    panel::IptvBackendStateRow row;
    row.accountId = accountId;
    // Names the account's address, a backend the catalogue no longer lists, and one it does. The
    // unlisted one is also saved as active, so restoring the row unfiltered would send requests to
    // it.
    row.endpoints = {panel::IptvBackendEndpoint::primary(fixture.panel.baseUrl()),
                     dropped.endpoint("old"), route.endpoint("r1")};
    row.activeBackendId = "old";
    blockingWait(states.upsert(row));
  }
  auto* selector = c->read(backendSelectorServiceProvider);
  ASSERT_TRUE(test::FrameFixture::waitFor([&] { return configured(selector); }, 8000));

  EXPECT_TRUE(selector->enabled());
  EXPECT_TRUE(lists(selector, fixture.panel.baseUrl()));
  EXPECT_TRUE(lists(selector, route.host()));
  EXPECT_FALSE(lists(selector, dropped.host()));
  EXPECT_NE(selector->activeBackendId(), "old");
  // The listed route was probed, while the dropped one must not have seen a single request of any
  // kind.
  EXPECT_FALSE(route.panel.requests("/player_api.php").empty());
  EXPECT_TRUE(dropped.panel.requests().empty());
  const auto base = c->read(iptvServerBaseUrlProvider);
  ASSERT_TRUE(base);
  // Which of the two wins depends on the probe's measurements, so either is accepted.
  EXPECT_TRUE(*base == fixture.panel.baseUrl() || *base == route.host()) << *base;

  blockingWait(c->notifier(authProvider).logout());
  ASSERT_TRUE(test::FrameFixture::waitFor([&] { return !selector->accountId().has_value(); }));
  EXPECT_FALSE(selector->enabled());
  EXPECT_EQ(c->read(iptvServerBaseUrlProvider), std::nullopt);
  panel::IptvBackendStateDao states(*fixture.database, support::Clock::system());
  // The sign-out also removes the account's saved row, so a later sign-in does not start from it.
  EXPECT_FALSE(blockingWait(states.getForAccount(accountId)).has_value());
}

TEST_F(IptvBackendProvidersTest, ATickConfiguresTheSelectorAgain) {
  auto c = makeContainer();
  signIn(*c);
  auto* selector = c->read(backendSelectorServiceProvider);
  ASSERT_TRUE(test::FrameFixture::waitFor([&] { return configured(selector); }, 8000));
  Backend added;
  {
    panel::IptvRoutesCacheDao routes(*fixture.database);
    blockingWait(routes.replaceCatalog({added.endpoint("n1")}, 4, std::nullopt));
  }
  // Writing the catalogue alone changes nothing in the selector; the tick below is what makes it
  // read the routes again.
  EXPECT_FALSE(lists(selector, added.host()));
  bumpIptvRouteCatalogRefresh(*c);
  EXPECT_EQ(c->read(iptvRouteCatalogRefreshTickProvider), 1);
  ASSERT_TRUE(test::FrameFixture::waitFor([&] { return lists(selector, added.host()); }, 8000));
  // Also waits until no probe is running, so the test does not end in the middle of one.
  ASSERT_TRUE(test::FrameFixture::waitFor([&] { return configured(selector); }, 8000));
}

// The selector's end stops its probe run: one waiting on a held answer leaves no request in
// flight and no step suspended (which the leak check at exit reports).
TEST_F(IptvBackendProvidersTest, TheContainersEndStopsAProbeWaitingOnAHeldAnswer) {
  Backend held;
  // Set before the sign-in, so that the first probe already runs into it.
  held.panel.setFault("/player_api.php", test_panel::PanelFault::heldUntilReleased());
  {
    panel::IptvRoutesCacheDao routes(*fixture.database);
    blockingWait(routes.replaceCatalog({held.endpoint("h1")}, 3, std::nullopt));
  }
  // Two minutes is far beyond the 3 seconds waited at the end, so only the container's end can
  // finish the request in that time.
  auto c = makeContainer(std::chrono::minutes(2));
  signIn(*c);
  auto* selector = c->read(backendSelectorServiceProvider);
  // The panel has logged the request but holds its answer, so the probe is now certainly waiting.
  ASSERT_TRUE(test::FrameFixture::waitFor(
      [&] { return !held.panel.requests("/player_api.php").empty(); }, 8000));
  EXPECT_TRUE(selector->isProbing());
  // Destroys the container; the selector pointer read from it must not be used after this.
  c.reset();
  // The count is not tied to one client, so it reaches zero only when no request at all is left.
  EXPECT_TRUE(test::FrameFixture::waitFor(
      [] { return support::http::HttpClient::requestsInFlight() == 0; }, 3000))
      << "the probe's request outlived the container";
}

TEST_F(IptvBackendProvidersTest, TheBadgeHidesTheDelayAfterItsLastShow) {
  RouteIndicatorNotifier badge(400ms);
  // With 400 ms from this show alone the badge would hide at 400 ms. The second show at 250 ms
  // moves that to 650 ms, so it must still be there at 500 ms.
  badge.show(12, 2);
  test::FrameFixture::spin(250);
  badge.show(std::nullopt, 3);
  test::FrameFixture::spin(250);  // 500 ms after the first show, 250 ms after the second
  // The snapshot takes the route number first, while show() takes it second.
  EXPECT_EQ(badge.state(), (RouteIndicatorSnapshot{3, std::nullopt}));
  ASSERT_TRUE(test::FrameFixture::waitFor([&] { return !badge.state().has_value(); }, 2000));

  badge.show(5, 0);  // no place in the list: nothing to show
  EXPECT_EQ(badge.state(), std::nullopt);
}

TEST_F(IptvBackendProvidersTest, TheBadgeShowsTheActiveBackendsPlaceInTheList) {
  auto c = makeContainer();
  showRouteIndicatorFromRef(*c);  // signed out: nothing active
  EXPECT_EQ(c->read(routeIndicatorProvider), std::nullopt);
  signIn(*c);
  auto* selector = c->read(backendSelectorServiceProvider);
  ASSERT_TRUE(test::FrameFixture::waitFor([&] { return configured(selector); }, 8000));
  showRouteIndicatorFromRef(*c);
  const auto shown = c->read(routeIndicatorProvider);
  ASSERT_TRUE(shown);
  // The expected number is worked out from the selector's current list and active backend, so the
  // test does not depend on which backend won.
  EXPECT_EQ(shown->routeNumber, panel::RouteSelectorUi::index1(
                                    selector->endpoints(), selector->activeBackendId().value()));
}

}  // namespace
