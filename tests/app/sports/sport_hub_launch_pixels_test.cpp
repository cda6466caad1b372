// Real pixels under Xvfb: a match launched from the sports hub plays its chosen channel in the
// live player over real libmpv on the loopback media server's solid-colour channels, and Back
// hands the return to the hub.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "app/frame/frame_test_fixture.h"
#include "frame/backend/iptv_server_base_url_provider.h"
#include "frame/routes/app_routes.h"
#include "frame/routes/router_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/sports/sport_hub_return_providers.h"
#include "playback/global_playback_gate.h"
#include "sports/sport_hub_playback_launcher.h"
#include "support/coro/blocking_wait.h"
#include "support/coro/life_token.h"
#include "support/quick/qml_test_util.h"
#include "support/quick/solid_colour_pixels.h"
#include "support/router/router.h"
#include "test_panel/media/media_server.h"

namespace tarvio::sports {
namespace {

using support::blockingWait;

// The upper limit of each wait in milliseconds. It is generous because player start-up and
// software rendering can be slow.
constexpr int kWaitMs = 30000;
// A plain account: the media server reads the address's credentials as they stand.
constexpr const char* kUser = "pixels";
constexpr const char* kPassword = "pixelspw";

// One id feeds the stream id, the number and the name, so match(2) is "Digi Sport 2" with stream
// id 2, and the test can work out the expected colour from that same 2.
SportHubChannelMatch match(std::int64_t id) {
  return {.stream = data::LiveStream{.num = id,
                                     .name = "Digi Sport " + std::to_string(id),
                                     .streamId = id,
                                     .categoryId = "70",
                                     .categoryName = std::string("RO | SPORT")},
          .displayName = "Digi Sport " + std::to_string(id),
          .confidence = 90};
}

class SportHubLaunchPixels : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::SolidColourPixels::setUpSuite(); }
  static void TearDownTestSuite() { test::SolidColourPixels::tearDownSuite(); }

  void SetUp() override {
    // A failed ASSERT leaves SetUp at once, but GoogleTest still runs TearDown, which therefore
    // has to cope with pointers that were never filled.
    ASSERT_TRUE(test::SolidColourPixels::setUpTest());
    server = std::make_unique<test_panel::MediaServer>(
        test::SolidColourPixels::media(),
        test_panel::MediaServerOptions{
            .solidColourLive = true, .panelUser = kUser, .panelPassword = kPassword});
    // Starts on the hub's route, so the test can tell both the move to the player and the return
    // from it.
    router = std::make_shared<support::router::Router>(frame::AppRoutes::table(), "/sport");
    // The media server's own address replaces the account's server address, so the streams come
    // from the media server while the login below goes to the fixture's panel.
    const std::optional<std::string> base = server->url("");
    container = std::make_unique<support::state::ProviderContainer>(fixture.overrides({
        frame::appRouterProvider.overrideWithValue(router),
        frame::iptvServerBaseUrlProvider.overrideWithValue(base),
    }));
    // The panel must know the account before the login. The same user and password were given to
    // the media server, which sees them again in the stream addresses.
    fixture.panel.addAccount({.username = kUser, .password = kPassword});
    auto login = fixture.credentials();
    login.username = kUser;
    login.password = kPassword;
    ASSERT_TRUE(
        blockingWait(container->notifier(frame::authProvider).loginFromResolvedCredentials(login)));
    // Refers to the container, so TearDown releases it before the container.
    scope = std::make_unique<frame::ServiceScope>(*container);
    window = test::makeBlackWindow(640, 360);
    ASSERT_TRUE(test::waitForFrames(*window, 2));
  }

  void TearDown() override {
    // The order matters: the page goes before the window that shows it and before the scope whose
    // services it was given, then the players are stopped, and the container goes last. The engine
    // stays until the fixture is destroyed, after the page has gone.
    root.reset();
    window.reset();
    test::SolidColourPixels::stopPlayers(playback::GlobalPlaybackGate::instance(), 500);
    scope.reset();
    container.reset();
  }

  // The page the router's "/player" shows, as the root would put it in.
  void showPlayer() {
    engine = test::makeQmlEngine();
    QQmlComponent component(engine.get(),
                            QUrl(QStringLiteral("qrc:/Tarvio/Live/LivePlayerScreen.qml")));
    ASSERT_FALSE(component.isError()) << qPrintable(component.errorString());
    // The cast gives null when the page is not a QQuickItem, which the next check catches. The
    // services go in as initial properties, so the page's bindings see them from the start.
    root.reset(qobject_cast<QQuickItem*>(
        component.createWithInitialProperties(frame::test::servicesOf(*scope))));
    ASSERT_TRUE(root);
    // This sets the visual parent only; root still owns the page. The page also needs a size to be
    // drawn and the focus to receive keys, as no surrounding application gives it either.
    root->setParentItem(window->contentItem());
    root->setSize(window->size());
    root->forceActiveFocus();
  }

  bool waitForCentre(QColor colour) {
    return test::waitUntil([&] { return test::nearColour(test::centreColour(*window), colour); },
                           kWaitMs);
  }

  frame::test::FrameFixture fixture;
  std::unique_ptr<test_panel::MediaServer> server;
  std::shared_ptr<support::router::Router> router;
  std::unique_ptr<support::state::ProviderContainer> container;
  std::unique_ptr<frame::ServiceScope> scope;
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QQuickWindow> window;
  std::unique_ptr<QQuickItem> root;
  // Stays alive for the whole test, so the launcher sees a hub that is still there at each of its
  // steps.
  support::LifeToken hub;
  QObject hubScreen;
};

TEST_F(SportHubLaunchPixels, TheChosenChannelPlaysAndBackHandsTheReturnToTheHub) {
  const SportsEvent event{.id = "2001", .league = "Superliga"};
  // Position 1 counts from zero and so picks match(2). The 3 is the hub's own index for the event,
  // which must come back in the return context.
  blockingWait(SportHubPlaybackLauncher::launchPlaylist(
      *container, hub.watch(), &hubScreen, event, {match(1), match(2)}, 1,
      frame::SportsHubTab::liveNow, 3, 0.0, false));
  ASSERT_EQ(router->location(), "/player");
  showPlayer();
  // The colour belongs to stream id 2. Playing the first match by mistake would show another
  // colour and let the wait run out.
  const QColor chosen = test::solidColourOf(2);
  ASSERT_TRUE(waitForCentre(chosen))
      << "the chosen channel's picture: " << test::centreColour(*window).name().toStdString();
  // Escape goes to the item that has the focus, so the key is pressed only after the player's key
  // handler has it.
  ASSERT_TRUE(test::waitUntil([&] { return test::activeFocusName(*window) == "live_player_keys"; },
                              kWaitMs));
  test::pressKey(*window, Qt::Key_Escape);
  ASSERT_TRUE(test::waitUntil([&] { return router->location() == "/sport"; }, kWaitMs));
  EXPECT_TRUE(test::waitUntil([&] { return container->read(frame::sportHubReturnFocusProvider); },
                              kWaitMs));
  // Back alone does not use up the context: it is still there after the route has changed, with
  // the event id and index given at launch.
  const auto context = container->read(frame::sportHubPendingReturnProvider);
  ASSERT_TRUE(context.has_value()) << "held until the hub restores its focus";
  EXPECT_EQ(context->eventId, "2001");
  EXPECT_EQ(context->index, 3);
}

}  // namespace
}  // namespace tarvio::sports
