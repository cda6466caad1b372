/*
 * Checks the order of steps in a launch from the sports hub and what is left behind when a launch
 * is cut short. The fixture replaces the adult gate, listens to the return context and the
 * playback session, and hooks the preview stop, each adding a word to one shared list of steps. A
 * test sets the flags, calls launch with a position, then compares that list, the providers and
 * the route. A derived fixture keeps the program's own gate and drives it through saved parental
 * settings.
 */
#include "sports/sport_hub_playback_launcher.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QObject>

#include "data/local/parental_settings_dao.h"
#include "frame/parental/parental_providers.h"
#include "frame/playback/playback_handoff_providers.h"
#include "frame/routes/app_routes.h"
#include "frame/routes/router_providers.h"
#include "frame/session/auth_providers.h"
#include "playback/global_playback_gate.h"
#include "sports_hub_container.h"
#include "support/router/router.h"

using namespace tarvio::sports;
using tarvio::data::LiveStream;
using tarvio::frame::SportHubReturnContext;
using tarvio::frame::SportsHubTab;
using tarvio::playback::GlobalPlaybackGate;
using tarvio::sports::test::SportsHubContainer;
using tarvio::support::blockingWait;
using tarvio::support::LifeToken;

namespace {

// Both coroutines finish without waiting, so a launch under blockingWait runs straight through.
// The flag is taken by value and is therefore kept in the coroutine's own frame.
QCoro::Task<bool> answer(bool allowed) { co_return allowed; }
QCoro::Task<void> stopped() { co_return; }

struct GateCall {
  std::string label;
  bool isAdult = false;
  std::optional<std::string> categoryName;
};

// The launcher on the program's routes (the hub shown) with a gate that records what it was
// asked and the order of the steps it can see: the gate, the return context, the other players'
// stop, the playback session.
class SportHubPlaybackLauncherTest : public ::testing::Test, protected SportsHubContainer {
 protected:
  void SetUp() override {
    router = std::make_shared<tarvio::support::router::Router>(tarvio::frame::AppRoutes::table(),
                                                               "/sport");
    // A plain lambda that returns the task of answer, not a coroutine itself, so no suspended
    // frame depends on its captures.
    tarvio::frame::AdultAccessGate gate = [this](auto&, std::string label, bool isAdult,
                                                 std::optional<std::string> categoryName,
                                                 tarvio::frame::GateCaller) {
      calls.push_back({std::move(label), isAdult, std::move(categoryName)});
      steps.push_back("gate");
      // Ends the screen's life while the gate still gives its answer, as when the user leaves the
      // hub during the question. Even a granted launch must then stop.
      if (goneAtGate) screen.reset();
      return answer(allowed);
    };
    std::vector<tarvio::support::state::ProviderOverride> overrides{
        tarvio::frame::appRouterProvider.overrideWithValue(router)};
    if (!realGate)
      overrides.push_back(tarvio::frame::adultAccessGateProvider.overrideWithValue(gate));
    make(std::move(overrides));
    // A value arriving is logged as "context" and its removal as "cleared", so the list also shows
    // a context that was recorded and then taken back.
    subscriptions.push_back(c->listen(
        tarvio::frame::sportHubPendingReturnProvider,
        [this](const auto&, const auto& next) { steps.push_back(next ? "context" : "cleared"); }));
    subscriptions.push_back(
        c->listen(tarvio::frame::playbackSessionProvider, [this](const auto&, const auto&) {
          // Fixes the order of the last two steps: the session must be in place while the hub is
          // still the current route, so the player finds it when it opens.
          EXPECT_EQ(router->location(), "/sport");
          steps.push_back("session");
        }));
    // The gate is one instance for the whole process and the callback holds this fixture, so
    // TearDown must remove it before the fixture is destroyed.
    GlobalPlaybackGate::instance().setPreviewStopCallback([this]() -> QCoro::Task<void> {
      steps.push_back("stop");
      if (goneAtStop) screen.reset();
      return stopped();
    });
  }
  void TearDown() override { GlobalPlaybackGate::instance().setPreviewStopCallback({}); }

  // Position 1 is the adult channel and the only one with a category name; positions 0 and 2 are
  // ordinary ones. The tests choose their case by these positions.
  static std::vector<SportHubChannelMatch> matches() {
    std::vector<SportHubChannelMatch> out;
    out.push_back({.stream = LiveStream{.name = "Digi Sport 1 HD", .streamId = 5002}});
    out.push_back({.stream = LiveStream{.name = "Night 1",
                                        .streamId = 1090,
                                        .isAdult = true,
                                        .categoryName = std::string("Adult XXX")}});
    out.push_back({.stream = LiveStream{.name = "Antena 1 HD", .streamId = 5009}});
    return out;
  }
  void launch(int position, std::string league = "Superliga") {
    const auto watch = screen ? screen->watch() : LifeToken::Watch{};
    // The tab, 7, 340.0 and true are passed on only to be found again in the return context. They
    // differ from plain defaults, so a value that got lost would show.
    blockingWait(SportHubPlaybackLauncher::launchPlaylist(
        *c, watch, &caller, SportsEvent{.id = "2001", .league = std::move(league)}, matches(),
        position, SportsHubTab::programToday, 7, 340.0, true));
  }

  std::shared_ptr<tarvio::support::router::Router> router;
  // Owned through a pointer so that a callback can end the screen's life in the middle of a launch
  // and a test can give it a new one.
  std::unique_ptr<LifeToken> screen = std::make_unique<LifeToken>();
  QObject caller;
  bool realGate = false;  // the program's gate, over the account's parental settings
  bool allowed = true;
  bool goneAtGate = false;
  bool goneAtStop = false;
  std::vector<GateCall> calls;
  std::vector<std::string> steps;
  // Held so the listeners last as long as the fixture. Declared after steps, which they write to,
  // and so destroyed before it.
  std::vector<tarvio::support::state::Subscription> subscriptions;
};

}  // namespace

TEST_F(SportHubPlaybackLauncherTest, ALaunchRunsGateContextStopSessionThenThePlayer) {
  launch(1);
  EXPECT_EQ(steps, (std::vector<std::string>{"gate", "context", "stop", "session"}));
  EXPECT_EQ(router->location(), "/player");
  ASSERT_EQ(calls.size(), 1u);
  // The label is made from the stream id, here 1090 for the adult channel at position 1.
  EXPECT_EQ(calls[0].label, "sport_hub:1090");
  EXPECT_TRUE(calls[0].isAdult);
  EXPECT_EQ(calls[0].categoryName, std::optional<std::string>("Adult XXX"));
  EXPECT_EQ(c->read(tarvio::frame::sportHubPendingReturnProvider),
            (SportHubReturnContext{SportsHubTab::programToday, "2001", 7, 340.0, true}));
  const auto session = c->read(tarvio::frame::playbackSessionProvider);
  ASSERT_TRUE(session.has_value());
  // The session gets all three channels and not just the chosen one; the index marks where to
  // start, so the player can move on to the others.
  ASSERT_EQ(session->streams.size(), 3u);
  EXPECT_EQ(session->streams[2].streamId, 5009);
  EXPECT_EQ(session->index, 1);
  EXPECT_EQ(session->listTitle, std::optional<std::string>("Superliga"));
}

TEST_F(SportHubPlaybackLauncherTest, AnEventWithoutLeaguePlaysAsSport) {
  launch(0, "");
  // An empty league would leave the list without a title, so "Sport" takes its place.
  EXPECT_EQ(c->read(tarvio::frame::playbackSessionProvider)->listTitle,
            std::optional<std::string>("Sport"));
  EXPECT_EQ(router->location(), "/player");
}

TEST_F(SportHubPlaybackLauncherTest, StoppedLaunchesLeaveTheHubAsItWas) {
  struct Case {
    const char* name;
    int position;
    bool allowed;
    bool goneAtGate;
    bool goneAtStop;
    std::vector<std::string> steps;
  };
  const std::vector<Case> cases = {
      {"PositionPastTheEnd", 3, true, false, false, {}},
      {"NegativePosition", -1, true, false, false, {}},
      {"RefusedGate", 2, false, false, false, {"gate"}},
      {"ScreenGoneAtTheGate", 2, true, true, false, {"gate"}},
      // The context recorded before the stop is taken back.
      {"ScreenGoneDuringTheStop", 2, true, false, true, {"gate", "context", "stop", "cleared"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    steps.clear();
    // A case may have ended the previous token, so each one starts with a living screen. The
    // container is shared, and the checks at the end of each case also prove that the next one
    // starts from an untouched hub.
    screen = std::make_unique<LifeToken>();
    allowed = k.allowed;
    goneAtGate = k.goneAtGate;
    goneAtStop = k.goneAtStop;
    launch(k.position);
    EXPECT_EQ(steps, k.steps);
    EXPECT_FALSE(c->read(tarvio::frame::sportHubPendingReturnProvider).has_value());
    EXPECT_FALSE(c->read(tarvio::frame::playbackSessionProvider).has_value());
    EXPECT_EQ(router->location(), "/sport");
  }
}

// The program's gate under parental control in PIN mode: the adult channel is refused (no PIN
// can be asked for here), an ordinary one of the same match plays.
class SportHubLaunchParentalTest : public SportHubPlaybackLauncherTest {
 protected:
  // Set in the constructor because SetUp, which runs later, reads it when it puts the overrides
  // together.
  SportHubLaunchParentalTest() { realGate = true; }
};

TEST_F(SportHubLaunchParentalTest, AnAdultChannelIsRefusedAndAnOrdinaryOnePlays) {
  ASSERT_TRUE(
      fixture.signInAndSettle(*c, fixture.credentials(), tarvio::frame::liveCategoriesProvider));
  // The settings are stored per account, so the id must be that of the account signed in here.
  const auto accountId = c->read(tarvio::frame::authProvider).session->account.id;
  tarvio::data::ParentalSettingsDao parental(*c->read(tarvio::frame::databaseHelperProvider));
  blockingWait(parental.saveConfig(
      accountId, tarvio::data::ParentalConfig{.enabled = true,
                                              .adultMode = tarvio::data::AdultContentMode::pin}));
  // The settings were written straight to the database, so the provider has to load them before
  // the gate can act on them.
  blockingWait(c->notifier(tarvio::frame::parentalConfigProvider).load());
  launch(1);
  // The program's gate does not write to steps, so an empty list means that no context, stop or
  // session followed. For the same reason "gate" is missing from the list of the second launch.
  EXPECT_TRUE(steps.empty()) << "refused before anything changed";
  EXPECT_FALSE(c->read(tarvio::frame::sportHubPendingReturnProvider).has_value());
  EXPECT_EQ(router->location(), "/sport");
  launch(2);
  EXPECT_EQ(steps, (std::vector<std::string>{"context", "stop", "session"}));
  EXPECT_EQ(router->location(), "/player");
}
