// The live player screen offscreen, driven with keys as a remote or keyboard would, on the
// loopback panel's channels with scripted players on a manual timeline.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "app/catalogue/live_rules_fixture.h"
#include "app/frame/frame_test_fixture.h"
#include "catalogue/live_repository.h"
#include "fake_player.h"
#include "fake_timeline.h"
#include "frame/catalogue/live_providers.h"
#include "frame/playback/playback_handoff_providers.h"
#include "frame/routes/app_routes.h"
#include "frame/routes/router_providers.h"
#include "frame/session/auth_providers.h"
#include "live/live_player_screen_view_model.h"
#include "playback/global_playback_gate.h"
#include "playback/playback_connection_registry.h"
#include "support/coro/blocking_wait.h"
#include "support/quick/qml_test_util.h"
#include "support/router/router.h"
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

class LivePlayerScreenTest : public catalogue::test::LiveRulesTest {
 protected:
  void SetUp() override {
    LiveRulesTest::SetUp();
    ui::PlayerBackGuard::setClockForTesting(&timeline);
    router = std::make_shared<support::router::Router>(frame::AppRoutes::table(), "/");
    container = std::make_unique<support::state::ProviderContainer>(
        fixture.overrides({frame::appRouterProvider.overrideWithValue(router)}));
    ASSERT_TRUE(blockingWait(container->notifier(frame::authProvider)
                                 .loginFromResolvedCredentials(fixture.credentials())));
    auto repository = container->read(frame::liveRepositoryProvider);
    ASSERT_TRUE(repository);
    streams = blockingWait(repository->getAllLiveStreams(false));
    ASSERT_GE(streams.size(), 12u);
    scope = std::make_unique<frame::ServiceScope>(*container);
    LivePlayerScreenViewModel::setOptionsForTesting([this] {
      LivePlayerScreenViewModel::Options options;
      options.runtime = timeline.runtime(players.factory());
      options.runtime.gate = &gate;
      return options;
    });
    routeListener = router->addListener([this] {
      if (root) root->setProperty("playerShown", router->location() == "/player");
    });
  }

  void TearDown() override {
    router->removeListener(routeListener);
    root.reset();
    window.reset();
    timeline.settle();
    frame::test::FrameFixture::spin(500);
    blockingWait(playback::PlaybackConnectionRegistry::releaseAll());
    timeline.settle();
    LivePlayerScreenViewModel::setOptionsForTesting({});
    scope.reset();
    container.reset();
    ui::PlayerBackGuard::setClockForTesting(nullptr);
    LiveRulesTest::TearDown();
  }

  void advance(std::chrono::milliseconds by) {
    for (auto done = 0ms; done < by; done += 10ms) {
      timeline.advance(10ms);
      QCoreApplication::processEvents();
    }
  }

  void openPlayer() {
    router->go("/");
    router->push("/player");
    frame::setPlaybackSession(*container, streams, 0);
    engine = test::makeQmlEngine();
    QQmlComponent component(engine.get());
    component.setData(kHarness, QUrl(QStringLiteral("qrc:/live_player_harness.qml")));
    ASSERT_FALSE(component.isError()) << qPrintable(component.errorString());
    root.reset(qobject_cast<QQuickItem*>(
        component.createWithInitialProperties(frame::test::servicesOf(*scope))));
    ASSERT_TRUE(root);
    window = test::makeBlackWindow(1280, 720);
    root->setParentItem(window->contentItem());
    root->setSize({1280, 720});
    root->forceActiveFocus();
    QElapsedTimer real;
    real.start();
    while (test::activeFocusName(*window) != "live_player_keys" && real.elapsed() < 5000) {
      advance(50ms);
    }
  }

  QString text(const char* name) const {
    auto* item = root->findChild<QQuickItem*>(QString::fromLatin1(name));
    return item ? item->property("text").toString() : QStringLiteral("<none>");
  }
  bool shown(const char* name) const {
    auto* item = root->findChild<QQuickItem*>(QString::fromLatin1(name));
    return item && item->isVisible();
  }
  void key(int k) {
    test::pressKey(*window, k);
    advance(100ms);
  }

  frame::test::FrameFixture fixture;
  FakeTimeline timeline;
  FakePlayers players{timeline};
  playback::GlobalPlaybackGate gate;
  std::shared_ptr<support::router::Router> router;
  std::unique_ptr<support::state::ProviderContainer> container;
  std::unique_ptr<frame::ServiceScope> scope;
  std::vector<data::LiveStream> streams;
  std::unique_ptr<QQmlEngine> engine;
  std::unique_ptr<QQuickWindow> window;
  std::unique_ptr<QQuickItem> root;
  support::state::ChangeNotifier::ListenerId routeListener = 0;
};

TEST_F(LivePlayerScreenTest, KeysZapTypeNumbersStepTheOverlayAndLeave) {
  openPlayer();
  ASSERT_EQ(test::activeFocusName(*window), "live_player_keys");
  EXPECT_EQ(text("liveOverlayTitle"), QString::fromStdString(streams[0].name));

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
  advance(2s);
  EXPECT_FALSE(shown("liveNumericEntry"));
  const auto twelve = std::find_if(streams.begin(), streams.end(),
                                   [](const data::LiveStream& s) { return s.num == 12; });
  const data::LiveStream& expected = twelve != streams.end() ? *twelve : streams[11];
  EXPECT_EQ(text("liveOverlayTitle"), QString::fromStdString(expected.name));
  EXPECT_EQ(test::activeFocusName(*window), "live_player_keys");

  // The overlay hid itself 5 s after the start; OK brings level 1, then 2, then hides it.
  EXPECT_FALSE(shown("liveOverlay"));
  auto* screenState = root->findChild<LivePlayerScreenViewModel*>();
  ASSERT_TRUE(screenState);
  std::vector<std::pair<bool, int>> overlay;
  for (int i = 0; i < 3; ++i) {
    key(Qt::Key_Return);
    overlay.emplace_back(shown("liveOverlay"), screenState->overlayLevel());
  }
  EXPECT_EQ(overlay, (std::vector<std::pair<bool, int>>{{true, 1}, {true, 2}, {false, 0}}));

  key(Qt::Key_Escape);
  advance(3s);
  EXPECT_EQ(router->location(), "/");
  EXPECT_EQ(test::activeFocusName(*window), "pageBelow");
  EXPECT_EQ(players.alive(), 0);
}

TEST_F(LivePlayerScreenTest, BackspaceLeavesThroughTheShell) {
  openPlayer();
  ASSERT_EQ(test::activeFocusName(*window), "live_player_keys");
  key(Qt::Key_Backspace);
  advance(3s);
  EXPECT_EQ(router->location(), "/");
  EXPECT_EQ(test::activeFocusName(*window), "pageBelow");
}

}  // namespace
}  // namespace tarvio::live
