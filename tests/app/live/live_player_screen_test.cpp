// The live player screen offscreen, driven with keys as a remote or keyboard would, on the
// loopback panel's channels with scripted players on a manual timeline.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include "app/catalogue/live_rules_fixture.h"
#include "app/frame/frame_test_fixture.h"
#include "catalogue/live_repository.h"
#include "catchup_fixtures.h"
#include "fake_player.h"
#include "fake_timeline.h"
#include "frame/catalogue/live_providers.h"
#include "frame/device/screen_brightness_control.h"
#include "frame/guide/epg_providers.h"
#include "frame/playback/playback_handoff_providers.h"
#include "frame/routes/app_routes.h"
#include "frame/routes/router_providers.h"
#include "frame/session/auth_providers.h"
#include "frame/settings/settings_providers.h"
#include "guide_panel.h"
#include "launched.h"
#include "live/live_player_screen_view_model.h"
#include "live/player_archive_epg_overlay.h"
#include "live/player_aspect_ratio_button.h"
#include "live/player_options_sheet.h"
#include "playback/controllers/live_player_controller.h"
#include "playback/global_playback_gate.h"
#include "playback/playback_connection_registry.h"
#include "support/coro/blocking_wait.h"
#include "support/quick/qml_test_util.h"
#include "support/router/router.h"
#include "support/time/clock.h"
#include "ui/keys/player_back_guard.h"

namespace tarvio::live {
namespace {

using namespace std::chrono_literals;
using playback::testing::FakePlayers;
using playback::testing::FakeTimeline;
using support::blockingWait;

// The page below the player takes the focus back when the player's route goes.
constexpr const char* kHarness = R"(
import QtQuick
import Tarvio.Frame
FocusScope {
    id: root
    property ServiceScope services
    property bool playerShown: true
    FocusScope {
        anchors.fill: parent
        focus: !root.playerShown
        Item { objectName: "pageBelow"; focus: true }
    }
    Loader {
        objectName: "playerLoader"
        anchors.fill: parent
        focus: root.playerShown
        active: root.playerShown
        Component.onCompleted: setSource("qrc:/Tarvio/Live/LivePlayerScreen.qml", { services: root.services })
    }
}
)";

// Fixture that runs the real player screen in an offscreen window while two kinds of time go by.
// The screen's timers and the scripted players run on the manual timeline and move only through
// advance() or settle(), whereas the loopback panel answers in real time. So a wait for a panel
// answer is bounded by a real timer and moves the timeline in small steps, and a wait for a screen
// timer is a plain advance(). A test opens the player, checks that the keys have the focus, then
// drives key() and reads items by object name.
class LivePlayerScreenTest : public catalogue::test::LiveRulesTest {
 protected:
  // The order matters: the container takes the router as an override, the repository is read after
  // the login has filled in the credentials, and the view model options have to be in place before
  // QML creates a screen, which happens later in openPlayerOn.
  void SetUp() override {
    LiveRulesTest::SetUp();
    // This clock is static state of the guard and outlives the fixture, so TearDown sets it back
    // to null before the timeline is destroyed.
    ui::PlayerBackGuard::setClockForTesting(&timeline);
    router = std::make_shared<support::router::Router>(frame::AppRoutes::table(), "/");
    // The container and the tests share this one router, so a Back handled by the screen shows up
    // in router->location().
    container = std::make_unique<support::state::ProviderContainer>(
        fixture.overrides({frame::appRouterProvider.overrideWithValue(router)}));
    ASSERT_TRUE(blockingWait(container->notifier(frame::authProvider)
                                 .loginFromResolvedCredentials(fixture.credentials())));
    auto repository = container->read(frame::liveRepositoryProvider);
    ASSERT_TRUE(repository);
    streams = blockingWait(repository->getAllLiveStreams(false));
    // Tests that type channel 12 fall back to streams[11] when no channel carries that number, so
    // the list needs at least twelve entries.
    ASSERT_GE(streams.size(), 12u);
    scope = std::make_unique<frame::ServiceScope>(*container);
    // The screen makes its view model from QML, out of the test's reach, so the fake players, the
    // gate and the clock come in through this static hook. The lambda holds this, which is why
    // TearDown replaces it before the fixture goes.
    LivePlayerScreenViewModel::setOptionsForTesting([this] {
      LivePlayerScreenViewModel::Options options;
      options.runtime = timeline.runtime(players.factory());
      options.runtime.gate = &gate;
      options.steadyClock = &timeline;
      return options;
    });
    // Ties the harness to the route: when the location is no longer "/player", playerShown turns
    // false, the Loader drops the screen and the page below takes the focus. root is null while
    // openPlayerOn navigates, since the harness is created only after that, hence the check.
    routeListener = router->addListener([this] {
      if (root) root->setProperty("playerShown", router->location() == "/player");
    });
  }

  // Takes things down from the outside in: the listener first, so no route change reaches a dying
  // root, then the items and their window, then the work they left behind, and last the container
  // that work may still use.
  void TearDown() override {
    router->removeListener(routeListener);
    root.reset();
    window.reset();
    // Closing the screen leaves work both on the timeline and in the Qt event loop, so the
    // timeline is settled, real events get 500 ms, the connections are released, and the timeline
    // is settled once more for what that release scheduled.
    timeline.settle();
    frame::test::FrameFixture::spin(500);
    blockingWait(playback::PlaybackConnectionRegistry::releaseAll());
    timeline.settle();
    // Clears the hook whose lambda points at this fixture, so a screen made by a later test cannot
    // call into a destroyed one.
    LivePlayerScreenViewModel::setOptionsForTesting({});
    scope.reset();
    container.reset();
    ui::PlayerBackGuard::setClockForTesting(nullptr);
    LiveRulesTest::TearDown();
  }

  // Moves the fake time in 10 ms steps and lets Qt handle its events after each one, so a timer's
  // effect (a binding, a focus change, a queued call) lands before the next timer fires. One large
  // step would run timers on stale state. A span that is no multiple of 10 is rounded up: 25 ms
  // moves 30.
  void advance(std::chrono::milliseconds by) {
    for (auto done = 0ms; done < by; done += 10ms) {
      timeline.advance(10ms);
      QCoreApplication::processEvents();
    }
  }

  // The session starts at index 0, so streams[0] is the channel on screen in tests that open the
  // player this way.
  void openPlayer() { openPlayerOn(streams); }

  // Opens the screen on the given channels and returns once its key handler has the focus. An
  // ASSERT in here ends only this helper, so each test checks the focus itself before it goes on.
  // To call it twice in one test, reset root and window first: the engine is replaced here and
  // must not go while its items live.
  void openPlayerOn(std::vector<data::LiveStream> session) {
    // Going to "/" and then pushing "/player" leaves a page under the player, which is where Back
    // has to land.
    router->go("/");
    router->push("/player");
    // Set before the component is created, because the screen looks for its channels as it starts.
    frame::setPlaybackSession(*container, std::move(session), 0);
    engine = test::makeQmlEngine();
    QQmlComponent component(engine.get());
    component.setData(kHarness, QUrl(QStringLiteral("qrc:/live_player_harness.qml")));
    ASSERT_FALSE(component.isError()) << qPrintable(component.errorString());
    root.reset(qobject_cast<QQuickItem*>(
        component.createWithInitialProperties(frame::test::servicesOf(*scope))));
    ASSERT_TRUE(root);
    window = test::makeBlackWindow(1280, 720);
    // This sets the visual parent only; the unique_ptr still owns the item, which is why root is
    // reset before the window.
    root->setParentItem(window->contentItem());
    root->setSize({1280, 720});
    root->forceActiveFocus();
    QElapsedTimer real;
    real.start();
    // The focus arrives only after the screen has loaded, so the timeline is moved until it does.
    // After 5 s of real time the loop gives up without failing.
    while (test::activeFocusName(*window) != "live_player_keys" && real.elapsed() < 5000) {
      advance(50ms);
    }
  }

  QString text(const char* name) const {
    auto* item = root->findChild<QQuickItem*>(QString::fromLatin1(name));
    if (!item) {
      const auto items = test::visualItemsNamed(root.get(), QString::fromLatin1(name));
      if (!items.isEmpty()) item = items.front();
    }
    return item ? item->property("text").toString() : QStringLiteral("<none>");
  }
  // Drives the clocks until the item shows (the guide comes over loopback); false after 10 s.
  // The screen's time runs at a quarter of real time and at most 3 s (the overlay hides itself
  // after 5): on a loaded machine the answers that show an item come late in real time.
  bool waitUntilShown(const char* name) {
    QElapsedTimer real;
    real.start();
    auto moved = 0ms;
    while (!shown(name) && real.elapsed() < test::kUiWaitMs) {
      // The fake time allowed so far follows the real time: after 2 s of waiting the screen may
      // have moved 500 ms. Until more is due, the loop only handles events, which is when the
      // panel's answers get in.
      const auto due = std::min(std::chrono::milliseconds(real.elapsed() / 4), 3000ms);
      if (moved < due) {
        advance(10ms);
        moved += 10ms;
      } else {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      }
    }
    return shown(name);
  }
  // isVisible() counts hidden ancestors too, so an item inside a hidden panel is not shown.
  // Opacity does not count: a fully transparent item still passes. With several items of one name,
  // the first decides.
  bool shown(const char* name) const {
    const auto items = test::visualItemsNamed(root.get(), QString::fromLatin1(name));
    return !items.isEmpty() && items.front()->isVisible();
  }
  // Each key costs 100 ms of fake time, which adds up where a test counts on timers: two digits
  // typed in a row take 200 ms.
  void key(int k) {
    test::pressKey(*window, k);
    advance(100ms);
  }
  QString title() const { return text("liveOverlayTitle"); }
  // The menu key, then Down to the entry and OK.
  void openOption(const QString& label) {
    key(Qt::Key_Menu);
    auto* state = root->findChild<LivePlayerScreenViewModel*>();
    auto* panel = qobject_cast<PlayerOptionsSheet*>(state->sheetHost()->topContent());
    ASSERT_TRUE(panel);
    ASSERT_EQ(test::activeFocusName(*window), "playerOption0");
    int row = 0;
    while (row < static_cast<int>(panel->items().size()) &&
           panel->items()[static_cast<std::size_t>(row)].label != label) {
      ++row;
    }
    ASSERT_LT(row, static_cast<int>(panel->items().size())) << label.toStdString();
    for (int i = 0; i < row; ++i) key(Qt::Key_Down);
    // Shows that each Down moved by one row; otherwise OK would open some other entry.
    ASSERT_EQ(test::activeFocusName(*window), QStringLiteral("playerOption%1").arg(row));
    key(Qt::Key_Return);
  }
  static QString nameOf(const data::LiveStream& s) { return QString::fromStdString(s.name); }

  // The guide is placed around the wall clock, so every channel has a programme on air.
  frame::test::FrameFixture fixture{{}, QDateTime::currentSecsSinceEpoch()};
  // Declared before players, which is built on it, and so destroyed after them.
  FakeTimeline timeline;
  FakePlayers players{timeline};
  // A gate of the fixture's own, handed to the runtime by pointer, so one test's playback cannot
  // hold up the next one's.
  playback::GlobalPlaybackGate gate;
  std::shared_ptr<support::router::Router> router;
  std::unique_ptr<support::state::ProviderContainer> container;
  std::unique_ptr<frame::ServiceScope> scope;
  std::vector<data::LiveStream> streams;
  // Declared before window and root so that, even without TearDown, the items go first and the
  // engine that made them last.
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QQuickWindow> window;
  std::unique_ptr<QQuickItem> root;
  support::state::ChangeNotifier::ListenerId routeListener = 0;
};

// Walks through the whole use of the screen with a remote: zapping, typing a number, the overlay's
// levels, and leaving. The steps build on one another, as each starts from the channel and the
// overlay the last one left.
TEST_F(LivePlayerScreenTest, KeysZapTypeNumbersStepTheOverlayAndLeave) {
  openPlayer();
  ASSERT_EQ(test::activeFocusName(*window), "live_player_keys");
  EXPECT_EQ(text("liveOverlayTitle"), QString::fromStdString(streams[0].name));

  // Up goes to the next channel in the list and Down back to the previous one.
  key(Qt::Key_Up);
  advance(2s);
  EXPECT_EQ(text("liveOverlayTitle"), QString::fromStdString(streams[1].name));
  key(Qt::Key_Down);
  advance(2s);
  EXPECT_EQ(text("liveOverlayTitle"), QString::fromStdString(streams[0].name));

  key(Qt::Key_1);
  key(Qt::Key_2);
  EXPECT_TRUE(shown("liveNumericEntry"));
  EXPECT_EQ(text("liveNumericEntry"), "Canal: 12");
  // The typed number is taken when no further digit comes, so after 2 s the entry is gone and the
  // channel has changed without an OK.
  advance(2s);
  EXPECT_FALSE(shown("liveNumericEntry"));
  const auto twelve = std::find_if(streams.begin(), streams.end(),
                                   [](const data::LiveStream& s) { return s.num == 12; });
  // A typed number means the channel's own number first; if no channel has number 12, it is the
  // twelfth in the list, index 11.
  const data::LiveStream& expected = twelve != streams.end() ? *twelve : streams[11];
  EXPECT_EQ(text("liveOverlayTitle"), QString::fromStdString(expected.name));
  EXPECT_EQ(test::activeFocusName(*window), "live_player_keys");

  // The overlay hid itself 5 s after the start; OK brings level 1, then 2, then hides it.
  EXPECT_FALSE(shown("liveOverlay"));
  auto* screenState = root->findChild<LivePlayerScreenViewModel*>();
  ASSERT_TRUE(screenState);
  // Visibility and level are recorded as pairs, so that a level that changes without the overlay
  // following, or the reverse, fails as well.
  std::vector<std::pair<bool, int>> overlay;
  for (int i = 0; i < 3; ++i) {
    key(Qt::Key_Return);
    overlay.emplace_back(shown("liveOverlay"), screenState->overlayLevel());
  }
  EXPECT_EQ(overlay, (std::vector<std::pair<bool, int>>{{true, 1}, {true, 2}, {false, 0}}));

  key(Qt::Key_Escape);
  // Gives the route change, the focus and the closing of the players time to finish before all
  // three are checked.
  advance(3s);
  EXPECT_EQ(router->location(), "/");
  EXPECT_EQ(test::activeFocusName(*window), "pageBelow");
  // Leaving must let go of the player as well as the page; one still alive here would go on
  // holding its connection.
  EXPECT_EQ(players.alive(), 0);
}

// A channel zapped to whose guide line nothing has loaded yet (the player was opened without the
// Live TV rows around it): its programme reaches the bar once the viewer stays on it.
TEST_F(LivePlayerScreenTest, AChannelZappedToGetsItsGuideLineOnceTheViewerStays) {
  openPlayer();
  ASSERT_EQ(test::activeFocusName(*window), "live_player_keys");
  auto* screenState = root->findChild<LivePlayerScreenViewModel*>();
  ASSERT_TRUE(screenState);
  // Waits up to 8 s of real time for the bar to name a programme, as the guide comes over
  // loopback. The dash is what the bar shows without one, so it counts as nothing.
  const auto programmeShown = [&] {
    QElapsedTimer real;
    real.start();
    while (real.elapsed() < 8000) {
      const QString title = screenState->epgBar()->nowTitle();
      if (!title.isEmpty() && title != QStringLiteral("—")) return true;
      advance(50ms);
    }
    return false;
  };
  // Waiting for the first channel's line proves that the guide works, so a failure further down
  // concerns the zap alone.
  ASSERT_TRUE(programmeShown()) << "the start channel's programme";
  // Kept as a reference, so the last check sees the lines added after this point.
  const auto& guide = container->notifier(frame::channelEpgProvider).state().nowByStream;
  const auto far = std::find_if(streams.begin(), streams.end(),
                                [](const data::LiveStream& s) { return s.num == 12; });
  const data::LiveStream& target = far != streams.end() ? *far : streams[11];
  // Without this condition the test would prove nothing: a line already loaded would show at once,
  // whether or not the zap asks for one.
  ASSERT_FALSE(guide.contains(target.streamId)) << "nothing loaded the target's guide before";

  key(Qt::Key_1);
  key(Qt::Key_2);
  // Long enough for the number to be taken and the title to change; the guide line is then waited
  // for separately.
  advance(1s);
  ASSERT_EQ(text("liveOverlayTitle"), nameOf(target));
  EXPECT_TRUE(programmeShown()) << "the guide line of the channel zapped to";
  EXPECT_TRUE(guide.contains(target.streamId));
}

// Each step starts from the channel the one before it left, and channel is the index expected
// after the key. From 0 the walk goes 1, 2, 1, 0, then back over the front to the last channel,
// forward over the end to 0, and closes with Up and PageDown to show that both pairs of keys move
// through the same list.
TEST_F(LivePlayerScreenTest, PageKeysZapAsTheArrowsDo) {
  openPlayer();
  ASSERT_EQ(test::activeFocusName(*window), "live_player_keys");
  const std::size_t last = streams.size() - 1;
  struct Step {
    int key;
    std::size_t channel;
  };
  // PageUp is the next channel, PageDown the previous one, round the ends of the list.
  const Step steps[] = {{Qt::Key_PageUp, 1},   {Qt::Key_PageUp, 2},      {Qt::Key_PageDown, 1},
                        {Qt::Key_PageDown, 0}, {Qt::Key_PageDown, last}, {Qt::Key_PageUp, 0},
                        {Qt::Key_Up, 1},       {Qt::Key_PageDown, 0}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.key);
    key(step.key);
    // A zap is given 2 s to settle before the next key, so each step is a zap of its own and not
    // part of a quick run.
    advance(2s);
    EXPECT_EQ(title(), nameOf(streams[step.channel]));
    EXPECT_EQ(test::activeFocusName(*window), "live_player_keys");
  }
  EXPECT_EQ(router->location(), "/player");
}

// The title row: the list and zap buttons only with more than one channel; the options button
// always.
TEST_F(LivePlayerScreenTest, TheTitleRowOffersTheListAndZapButtonsOnlyForSeveralChannels) {
  for (const std::size_t count : {std::size_t{1}, std::size_t{3}}) {
    SCOPED_TRACE(count);
    // The first count channels of the list: one channel, then three.
    openPlayerOn(std::vector<data::LiveStream>(streams.begin(), streams.begin() + count));
    ASSERT_EQ(test::activeFocusName(*window), "live_player_keys");
    auto* screenState = root->findChild<LivePlayerScreenViewModel*>();
    // Calls the view model directly, so the row is shown whatever level the start left the overlay
    // on; an OK key would step on from that level.
    screenState->revealOverlayLevel1();
    advance(100ms);
    for (const char* name : {"liveChannelListButton", "livePreviousButton", "liveNextButton"}) {
      // The same names are checked in both rounds: hidden with one channel, shown with three.
      EXPECT_EQ(shown(name), count > 1) << name;
    }
    for (const char* name : {"liveTitleBack", "liveGuideButton", "liveAudioOnlyButton",
                             "liveOptionsButton", "liveAspectRatioButton"}) {
      EXPECT_TRUE(shown(name)) << name;
    }
    EXPECT_FALSE(shown("liveCompactBack")) << "1280 wide";
    // The next round replaces the engine, so this round's items and window must be gone and their
    // pending work done. A null root also keeps the route listener quiet while the router moves.
    root.reset();
    window.reset();
    timeline.settle();
  }
}

// A compact window with the overlay hidden: a drag below the top band sets the brightness and
// shows it; a pull down from the top opens the quick list.
TEST_F(LivePlayerScreenTest, CompactDragsSetTheBrightnessAndAPullFromTheTopOpensTheList) {
  openPlayer();
  ASSERT_EQ(test::activeFocusName(*window), "live_player_keys");
  // The window and the root are resized separately, because the harness root has a fixed size and
  // does not follow its window.
  window->resize(800, 450);
  root->setSize({800, 450});
  auto* screenState = root->findChild<LivePlayerScreenViewModel*>();
  // The start leaves the overlay on level 1, so the first OK brings level 2 and the second hides
  // it.
  key(Qt::Key_Return);
  key(Qt::Key_Return);
  advance(200ms);
  ASSERT_TRUE(screenState->compact());
  ASSERT_FALSE(screenState->overlayVisible());
  ASSERT_TRUE(screenState->gestureLayer()->enabled());
  EXPECT_TRUE(shown("liveCompactBack"));
  auto brightness = container->read(frame::screenBrightnessProvider);
  // A known start away from both ends, so the drag's gain is not cut off by the limits of the
  // range.
  brightness->setBrightness(0.2);
  QTest::mousePress(window.get(), Qt::LeftButton, {}, QPoint(400, 300));
  // The move is sent in steps of 10, as a finger would make it. From 300 to 160 is 140 up and
  // raises the level by 0.5, so 280 would cover the full range: 0.2 + 140 / 280 = 0.7.
  for (int y = 290; y >= 160; y -= 10) QTest::mouseMove(window.get(), QPoint(400, y));
  QTest::mouseRelease(window.get(), Qt::LeftButton, {}, QPoint(400, 160));
  advance(50ms);
  // 140 up from 0.2.
  EXPECT_NEAR(brightness->brightness(), 0.7, 1e-6);
  EXPECT_TRUE(shown("brightnessIndicator"));
  EXPECT_EQ(text("brightnessLevel"), "70%");
  // The indicator hides itself within a second of the drag's end, and the drag has not opened the
  // list on the way.
  advance(1s);
  EXPECT_FALSE(shown("brightnessIndicator"));
  EXPECT_FALSE(screenState->quickListVisible());

  // Starts inside the top band and goes down by 50. As a brightness drag this would lower the
  // level, so the unchanged 0.7 at the end shows that it was not taken as one.
  QTest::mousePress(window.get(), Qt::LeftButton, {}, QPoint(400, 10));
  for (int y = 20; y <= 60; y += 10) QTest::mouseMove(window.get(), QPoint(400, y));
  QTest::mouseRelease(window.get(), Qt::LeftButton, {}, QPoint(400, 60));
  advance(100ms);
  EXPECT_TRUE(screenState->quickListVisible());
  EXPECT_NEAR(brightness->brightness(), 0.7, 1e-6) << "the pull is no drag";
}

// In a list of one channel the next and the previous are the channel already playing. A zap must
// then do nothing, as opening it again would interrupt the picture for no gain.
TEST_F(LivePlayerScreenTest, AOneChannelSessionIsNeverReopenedByAZap) {
  openPlayerOn({streams[3]});
  ASSERT_EQ(test::activeFocusName(*window), "live_player_keys");
  auto* screenState = root->findChild<LivePlayerScreenViewModel*>();
  ASSERT_TRUE(screenState);
  // Lets the first opening finish, so the counts taken below are the settled ones and do not grow
  // by themselves.
  advance(3s);
  ASSERT_TRUE(screenState->controller());
  // Three baselines for three ways to disturb the picture: a new player opened, a new surface in
  // the scene, or the same surface bound again. The title alone would look right in each case.
  const std::size_t opened = players.opened.size();
  const QString surface = screenState->videoKey();
  const std::uint64_t epoch = screenState->controller()->videoSurfaceEpoch();
  for (const int k : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown}) {
    SCOPED_TRACE(k);
    key(k);
    advance(2s);
    EXPECT_EQ(players.opened.size(), opened) << "no player opened again";
    EXPECT_EQ(screenState->videoKey(), surface) << "the picture keeps its surface";
    EXPECT_EQ(screenState->controller()->videoSurfaceEpoch(), epoch) << "nor is it bound anew";
    EXPECT_EQ(title(), nameOf(streams[3]));
    EXPECT_EQ(test::activeFocusName(*window), "live_player_keys");
  }
  EXPECT_EQ(router->location(), "/player");
}

// Backspace ends as Escape does on the live screen: the route goes back to "/" and the page below
// has the focus again.
TEST_F(LivePlayerScreenTest, BackspaceLeavesThroughTheShell) {
  openPlayer();
  ASSERT_EQ(test::activeFocusName(*window), "live_player_keys");
  key(Qt::Key_Backspace);
  advance(3s);
  EXPECT_EQ(router->location(), "/");
  EXPECT_EQ(test::activeFocusName(*window), "pageBelow");
}

TEST_F(LivePlayerScreenTest, GuideBarDetailsAndTheTransparencySheetWithKeys) {
  // The guide answers late (within the client's 1.5 s), as a loaded panel does: its programme
  // comes after OK.
  for (const char* action : {"get_short_epg", "get_simple_data_table"}) {
    // Only the two guide actions are slowed; the login and the channel list were fetched in SetUp.
    // The delay has to be set before the player opens, since the start channel's guide is asked
    // for then.
    fixture.panel.setFault("/player_api.php", test_panel::PanelFault::delayed(700ms), action);
  }
  openPlayer();
  ASSERT_EQ(test::activeFocusName(*window), "live_player_keys");
  auto* screenState = root->findChild<LivePlayerScreenViewModel*>();
  ASSERT_TRUE(screenState);
  // The start shows the bar (level 1); OK brings the programme details above it.
  EXPECT_EQ(screenState->overlayLevel(), 1);
  EXPECT_TRUE(shown("liveEpgBar"));
  EXPECT_FALSE(shown("liveNowDetails"));
  // This OK comes while the guide is still on its way, so level 2 is reached first and the details
  // appear when the answer does.
  key(Qt::Key_Return);
  EXPECT_EQ(screenState->overlayLevel(), 2);
  EXPECT_TRUE(shown("liveEpgBar"));
  EXPECT_TRUE(waitUntilShown("liveNowDetails"))
      << "the start channel's programme; level " << screenState->overlayLevel() << " now='"
      << screenState->epgBar()->nowTitle().toStdString()
      << "' shown=" << screenState->epgBar()->details().shown
      << " epgVisible=" << screenState->epgBarVisible() << " hasNow="
      << container->notifier(frame::channelEpgProvider)
             .state()
             .nowByStream.contains(streams[0].streamId);
  // A missing item gives -1, which no opacity can equal, so the comparisons fail rather than pass
  // by chance.
  const auto backdrop = [this] {
    auto* item = root->findChild<QQuickItem*>(QStringLiteral("epgBarBackdrop"));
    return item ? item->opacity() : -1.0;
  };
  EXPECT_DOUBLE_EQ(backdrop(), 0.25);

  // The options' entry opens the sheet on the details row; the bar stays behind it.
  openOption("Transparență bare EPG");
  EXPECT_EQ(test::activeFocusName(*window), "transparencyDetailsRow");
  EXPECT_TRUE(shown("liveEpgBar"));
  EXPECT_EQ(screenState->overlayLevel(), 2);
  key(Qt::Key_Up);
  EXPECT_EQ(test::activeFocusName(*window), "transparencyDetailsRow") << "nothing above it";
  key(Qt::Key_Down);
  EXPECT_EQ(test::activeFocusName(*window), "transparencyBarRow");
  key(Qt::Key_Down);
  EXPECT_EQ(test::activeFocusName(*window), "transparencyApply");
  key(Qt::Key_Up);
  EXPECT_EQ(test::activeFocusName(*window), "transparencyBarRow");
  // The row sets transparency while the test reads opacity, so Left, less transparency, raises it:
  // five steps of 0.01 take 0.25 to 0.30, and one Right brings it to 0.29.
  for (int i = 0; i < 5; ++i) key(Qt::Key_Left);
  EXPECT_DOUBLE_EQ(backdrop(), 0.30) << "the bar's backdrop follows the keys";
  key(Qt::Key_Right);
  EXPECT_NEAR(backdrop(), 0.29, 1e-9);

  // Escape closes the sheet without storing: the backdrop is back and the keys are the player's.
  key(Qt::Key_Escape);
  // The keys above were only a preview. Closing without Apply puts the stored 0.25 back, and the
  // overlay returns to level 1 although it was on 2 when the sheet opened.
  advance(200ms);
  EXPECT_FALSE(shown("transparencySheet"));
  EXPECT_DOUBLE_EQ(backdrop(), 0.25);
  EXPECT_EQ(test::activeFocusName(*window), "live_player_keys");
  EXPECT_EQ(router->location(), "/player") << "the sheet's Back is not the page's";
  EXPECT_EQ(screenState->overlayLevel(), 1);
}

// Opens the picker from the title row, picks a format with keys alone, and follows the choice to
// the three places that must agree: the stored setting, the button's tooltip and the mode the
// picture uses.
TEST_F(LivePlayerScreenTest, ThePicturePickerTakesTheFocusWithDownAndOkStores) {
  openPlayer();
  ASSERT_EQ(test::activeFocusName(*window), "live_player_keys");
  key(Qt::Key_Return);  // the title strip with the format button
  auto* button = root->findChild<PlayerAspectRatioButton*>();
  ASSERT_TRUE(button);
  EXPECT_EQ(button->tooltip(), QStringLiteral("Format imagine (Auto)"));
  ASSERT_NE(button->host(), nullptr);
  // Pressed directly and not reached by keys, so the focus is still the player's when the picker
  // opens.
  button->press();
  advance(100ms);
  EXPECT_TRUE(shown("aspectRatioPicker"));
  EXPECT_EQ(test::activeFocusName(*window), "aspectRatioPicker") << "no row takes the focus itself";
  key(Qt::Key_Down);
  EXPECT_EQ(test::activeFocusName(*window), "aspectRatioRow0");
  // The first Down only entered the list on row 0, so seven more reach row 7, the 4:3 format.
  for (int i = 0; i < 7; ++i) key(Qt::Key_Down);
  EXPECT_EQ(test::activeFocusName(*window), "aspectRatioRow7");
  key(Qt::Key_Return);
  // The setting is stored asynchronously, so it is waited for in real events before the picker and
  // the tooltip are read.
  ASSERT_TRUE(frame::test::FrameFixture::waitFor([this] {
    return container->read(frame::tvSettingsProvider).settings.aspectRatioMode ==
           data::AspectRatioMode::ratio4x3;
  }));
  advance(200ms);
  EXPECT_FALSE(shown("aspectRatioPicker"));
  EXPECT_EQ(button->tooltip(), QStringLiteral("Format imagine (4:3)"));
  auto* screenState = root->findChild<LivePlayerScreenViewModel*>();
  EXPECT_EQ(screenState->aspectRatioMode(), QStringLiteral("ratio4x3")) << "the picture follows";
  EXPECT_EQ(test::activeFocusName(*window), "live_player_keys");
  EXPECT_EQ(router->location(), "/player");
}

TEST_F(LivePlayerScreenTest, TheMenuKeyOpensTheOptionsOnTheFirstEntryAndEscapeBringsLevelOne) {
  openPlayer();
  ASSERT_EQ(test::activeFocusName(*window), "live_player_keys");
  auto* screenState = root->findChild<LivePlayerScreenViewModel*>();
  // Two OKs hide the overlay, so the level 1 found after Escape must come from closing the panel
  // and cannot be left over from the start.
  key(Qt::Key_Return);
  key(Qt::Key_Return);
  EXPECT_FALSE(screenState->overlayVisible());
  key(Qt::Key_Menu);
  EXPECT_TRUE(shown("playerOptionsPanel"));
  EXPECT_EQ(text("playerOptionsTitle"), "Opțiuni player");
  EXPECT_EQ(test::activeFocusName(*window), "playerOption0") << "the first entry";
  key(Qt::Key_Up);
  EXPECT_EQ(test::activeFocusName(*window), "playerOption0") << "nothing above it";
  key(Qt::Key_Down);
  EXPECT_EQ(test::activeFocusName(*window), "playerOption1");
  // One Escape closes just the panel: the route stays, the keys go back to the player and the
  // overlay comes up.
  key(Qt::Key_Escape);
  advance(200ms);
  EXPECT_FALSE(shown("playerOptionsPanel"));
  EXPECT_EQ(test::activeFocusName(*window), "live_player_keys");
  EXPECT_EQ(router->location(), "/player") << "the panel's Back is not the page's";
  EXPECT_TRUE(screenState->overlayVisible());
  EXPECT_EQ(screenState->overlayLevel(), 1);

  // The title row's button opens it too; an entry that opens a sheet of its own leads on.
  auto* button = root->findChild<QQuickItem*>(QStringLiteral("liveOptionsButton"));
  ASSERT_TRUE(button);
  // Fires the button's signal by name, as the QML type has no C++ class here to call; the result
  // must be the same panel as with the menu key.
  QMetaObject::invokeMethod(button, "activated");
  advance(100ms);
  EXPECT_EQ(test::activeFocusName(*window), "playerOption0");
  key(Qt::Key_Escape);
  advance(100ms);
  // openOption starts with the menu key, which needs the panel closed and the focus on the player.
  ASSERT_EQ(test::activeFocusName(*window), "live_player_keys");
  ASSERT_FALSE(screenState->optionsVisible());
  openOption("HDR");
  advance(100ms);
  EXPECT_EQ(text("playerChoiceTitle"), "HDR");
  EXPECT_EQ(test::activeFocusName(*window), "playerChoiceRow0") << "the stored mode";
  // The focus starts on the stored mode in row 0, so one Down and OK choose row 1, which stores
  // off.
  key(Qt::Key_Down);
  key(Qt::Key_Return);
  ASSERT_TRUE(frame::test::FrameFixture::waitFor([this] {
    return container->read(frame::tvSettingsProvider).settings.hdrMode ==
           data::HdrPlaybackMode::off;
  }));
  advance(200ms);
  EXPECT_EQ(test::activeFocusName(*window), "live_player_keys");
}

// Guide and archive panel
TEST_F(LivePlayerScreenTest, LeftOpensTheGuidePanelOnTheProgrammeOnAirAndOkReplaysAPastOne) {
  // Replaces the panel's guide for one channel with a known table, so rows, focus and titles can
  // be checked by index.
  test_panel::GuidePanel guide(fixture.panel);
  // A copy, since the archive flags are changed for this test; without them the channel offers no
  // replay of past programmes.
  std::vector<data::LiveStream> session = streams;
  session[0].tvArchive = true;
  session[0].tvArchiveDuration = 3;
  const int id = int(session[0].streamId);
  // Hour-long programmes, six of them over.
  const std::int64_t now = support::Clock::system().nowMs() / 1000;
  // The start of the current hour less six hours. At 14:20 that is 08:00, so programmes 0 to 5 are
  // over, 6 runs from 14:00 to 15:00 and is on air, and 7 to 19 are still to come.
  const std::int64_t first = now - now % 3600 - 6 * 3600;
  std::vector<test_panel::CatalogueProgramme> programmes;
  for (int i = 0; i < 20; ++i) {
    programmes.push_back(
        {id, first + i * 3600, first + (i + 1) * 3600, "Emisiunea " + std::to_string(i), ""});
  }
  guide.setProgrammes(id, programmes);
  // The player judges the archive's window by the runtime's clock: the wall clock's time.
  timeline.advance(std::chrono::milliseconds(support::Clock::system().nowMs() - timeline.nowMs()));
  openPlayerOn(session);
  ASSERT_EQ(test::activeFocusName(*window), "live_player_keys");
  auto* screenState = root->findChild<LivePlayerScreenViewModel*>();
  ASSERT_TRUE(screenState);

  key(Qt::Key_Left);
  QElapsedTimer real;
  real.start();
  // Gives each condition 5 s of real time of its own by restarting the timer, and moves the fake
  // time meanwhile so the screen can react.
  auto until = [&](const std::function<bool()>& condition) {
    real.restart();
    while (!condition() && real.elapsed() < 5000) advance(20ms);
    return condition();
  };
  // Waits for the rows and the focus together: the panel opens before its guide has arrived, and
  // the focus can reach row 6 only once that row exists.
  ASSERT_TRUE(until([&] {
    return screenState->archivePanel() && screenState->archivePanel()->timeline().size() == 20u &&
           test::activeFocusName(*window) == "archiveEpgRow6";
  })) << "the programme on air has the focus: "
      << (screenState->archivePanel() ? screenState->archivePanel()->timeline().size() : 0) << " "
      << test::activeFocusName(*window).toStdString();
  // Taken only after the wait, when the panel surely exists, and not used again after OK, which
  // closes it.
  PlayerArchiveEpgOverlay* panel = screenState->archivePanel();
  EXPECT_TRUE(shown(qPrintable(QStringLiteral("player_epg_%1").arg(id))));
  auto* rows = root->findChild<QQuickItem*>(QStringLiteral("archiveEpgRows"));
  ASSERT_TRUE(rows);
  EXPECT_EQ(rows->property("currentIndex").toInt(), 6);
  EXPECT_EQ(panel->focusedIndex(), 6);
  EXPECT_FALSE(shown("liveOverlay")) << "the panel hides the overlay";

  // From row 6 up to 5 and 4, then down to 5: the last programme that is already over, and so one
  // that can be replayed.
  key(Qt::Key_Up);
  key(Qt::Key_Up);
  key(Qt::Key_Down);
  EXPECT_EQ(panel->focusedIndex(), 5);
  EXPECT_EQ(test::activeFocusName(*window), "archiveEpgRow5");
  key(Qt::Key_Left);
  EXPECT_EQ(test::activeFocusName(*window), "archiveEpgRow5") << "Left stays in the panel";

  key(Qt::Key_Return);
  // The replay has to open a stream first, so the mode and the returned focus are waited for
  // rather than read at once.
  ASSERT_TRUE(until([&] {
    return screenState->catchupMode() && test::activeFocusName(*window) == "live_player_keys";
  }));
  EXPECT_FALSE(screenState->archivePanelVisible());
  EXPECT_EQ(screenState->controller()->catchupEntry()->title, "Emisiunea 5");
  EXPECT_TRUE(until([&] { return screenState->catchupBarVisible(); }));
}

// Catch-up bar and questions: the stop question with keys, from a replay of the first channel's
// programme that ended two minutes before the fake "now".
TEST_F(LivePlayerScreenTest, BackInCatchupAsksOnContinueAndTheStopButtonGoesLive) {
  openPlayer();
  ASSERT_EQ(test::activeFocusName(*window), "live_player_keys");
  auto* screenState = root->findChild<LivePlayerScreenViewModel*>();
  ASSERT_TRUE(screenState);
  auto controller = screenState->controller();
  // Placed by the timeline's clock, not the wall clock, because that is the time the controller
  // judges the archive by.
  const data::EpgEntry programme = catchup_fixtures::endedBefore(timeline.nowMs(), 120s, 600s);
  const data::LiveStream archive = catchup_fixtures::withArchive(streams[0]);
  // Only started here, not waited for: the opening needs the timeline to move, which the advance()
  // below does. Blocking on it would stop the very clock it depends on.
  playback::testing::launch(controller->playCatchup(archive, programme, controller->streams(), 0));
  advance(2s);
  ASSERT_TRUE(controller->isReady());
  ASSERT_TRUE(screenState->catchupMode());
  EXPECT_TRUE(shown("liveCatchupBar"));
  EXPECT_EQ(text("catchupBarTitle"), "Știrile");

  // In a replay Escape asks first instead of leaving the page, with the focus on Continue, so an
  // OK pressed right away keeps the replay running.
  key(Qt::Key_Escape);
  ASSERT_TRUE(shown("liveCatchupStopConfirm"));
  EXPECT_EQ(test::activeFocusName(*window), "catchupStopContinue");
  advance(500ms);
  key(Qt::Key_Right);
  EXPECT_EQ(test::activeFocusName(*window), "catchupStopConfirm");
  key(Qt::Key_Right);
  EXPECT_EQ(test::activeFocusName(*window), "catchupStopConfirm") << "focus is not lost";
  // Confirming ends the replay but not the player: it goes back to the live channel on the same
  // route, with the overlay on level 1.
  key(Qt::Key_Return);
  advance(2s);
  EXPECT_FALSE(shown("liveCatchupStopConfirm"));
  EXPECT_FALSE(screenState->catchupMode());
  EXPECT_FALSE(shown("liveCatchupBar"));
  EXPECT_EQ(screenState->overlayLevel(), 1);
  EXPECT_EQ(test::activeFocusName(*window), "live_player_keys");
  EXPECT_EQ(router->location(), "/player");
}

// Quick channel list: Right opens it on the playing row, OK previews, OK again closes it; Up
// reaches the bar, OK the picker, Back the bar again, Back closes the list; Ctrl+F opens it too.
TEST_F(LivePlayerScreenTest, TheQuickListByKeysPreviewsPicksACategoryAndGivesTheKeysBack) {
  // Only the channels of one category, so the picker has a clear category to mark as current.
  // Three are asked for so that rows 0 and 1 are not the whole list.
  std::vector<data::LiveStream> first;
  for (const auto& s : streams) {
    if (s.categoryId == "1") first.push_back(s);
  }
  ASSERT_GE(first.size(), 3u);
  openPlayerOn(first);
  ASSERT_EQ(test::activeFocusName(*window), "live_player_keys");
  auto* screenState = root->findChild<LivePlayerScreenViewModel*>();
  ASSERT_TRUE(screenState);
  // Moves the timeline until the named item has the focus, for at most 5 s of real time, as the
  // list and its rows are created after the key.
  const auto focusIs = [&](const char* name) {
    QElapsedTimer real;
    real.start();
    while (test::activeFocusName(*window) != QLatin1String(name) && real.elapsed() < 5000) {
      advance(20ms);
    }
    return test::activeFocusName(*window) == QLatin1String(name);
  };
  // The controller's own view of what plays, with 0 for nothing, so the check does not rest on
  // which row the list marks.
  const auto playing = [&] {
    const auto& current = screenState->controller()->currentStream();
    return current ? current->streamId : 0;
  };

  key(Qt::Key_Right);
  ASSERT_TRUE(focusIs("quickListRows")) << test::activeFocusName(*window).toStdString()
                                        << " list shown " << screenState->quickListVisible();
  ASSERT_TRUE(screenState->quickListPanel());
  EXPECT_EQ(screenState->quickListPanel()->focusedIndex(), 0) << "the playing row";
  EXPECT_TRUE(shown("quickListRow0"));
  // Row 1 is not playing yet, so OK starts it and leaves the list open. The next OK finds the row
  // already playing and closes the list without another zap.
  key(Qt::Key_Down);
  key(Qt::Key_Return);
  advance(1s);
  EXPECT_EQ(playing(), first[1].streamId) << "the row plays behind the list";
  EXPECT_TRUE(screenState->quickListVisible());
  EXPECT_EQ(test::activeFocusName(*window), "quickListRows");
  key(Qt::Key_Return);
  ASSERT_TRUE(focusIs("live_player_keys"));
  EXPECT_FALSE(screenState->quickListVisible());
  EXPECT_EQ(playing(), first[1].streamId);

  key(Qt::Key_Right);
  ASSERT_TRUE(focusIs("quickListRows"));
  // Opened again, the list starts on row 1: it follows the channel now playing, not the start of
  // the session.
  EXPECT_EQ(screenState->quickListPanel()->focusedIndex(), 1);
  // The first Up goes from row 1 to row 0, the second leaves the rows for the category bar above
  // them.
  key(Qt::Key_Up);
  key(Qt::Key_Up);
  ASSERT_TRUE(focusIs("quickListCategoryBar"));
  key(Qt::Key_Return);
  ASSERT_TRUE(screenState->quickListPanel()->pickerOpen());
  const auto& categories = screenState->quickListPanel()->categoryRows();
  // The picker's rows are searched for the one marked current, as its index depends on the
  // categories the panel offers.
  const auto marked =
      std::find_if(categories.begin(), categories.end(), [](const auto& c) { return c.current; });
  ASSERT_NE(marked, categories.end());
  const std::string onCategory = "quickListCategory" + std::to_string(marked - categories.begin());
  EXPECT_TRUE(focusIs(onCategory.c_str())) << "the picker opens on the list's category, not on "
                                           << test::activeFocusName(*window).toStdString();
  EXPECT_TRUE(shown("quickListCategories"));
  EXPECT_EQ(text("quickListHint"), "OK — categorie · Back — înapoi la canale");
  // Back undoes one layer at a time: the first closes the picker and returns to the bar, the
  // second closes the list and returns to the player.
  key(Qt::Key_Escape);
  ASSERT_TRUE(focusIs("quickListCategoryBar"));
  EXPECT_TRUE(screenState->quickListVisible());
  key(Qt::Key_Escape);
  ASSERT_TRUE(focusIs("live_player_keys"));
  EXPECT_FALSE(screenState->quickListVisible());
  // Leaves time for a route change to happen, so a Back that also reached the page would be
  // noticed here.
  advance(3s);
  EXPECT_EQ(router->location(), "/player") << "Back closed the list, not the player";

  // Sent directly because key() takes no modifiers, with the same 100 ms added by hand.
  test::pressKey(*window, Qt::Key_F, Qt::ControlModifier);
  advance(100ms);
  EXPECT_TRUE(focusIs("quickListRows"));
}

}  // namespace
}  // namespace tarvio::live
