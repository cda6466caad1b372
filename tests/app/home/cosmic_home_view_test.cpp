#include <memory>
#include <optional>
#include <vector>

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include "app/frame/frame_test_fixture.h"
#include "app/home/cosmic_home_catalogue.h"
#include "catalogue/live_repository.h"
#include "catalogue/series_repository.h"
#include "catalogue/vod_repository.h"
#include "frame/catalogue/catalogue_access.h"
#include "frame/catalogue/live_providers.h"
#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/home/cinema_shell_providers.h"
#include "frame/routes/router_providers.h"
#include "frame/startup/startup_providers.h"
#include "home/cosmic_home_hero.h"
#include "home/cosmic_home_view_model.h"
#include "home/home_focus_coordinator.h"
#include "support/coro/blocking_wait.h"
#include "support/quick/qml_test_util.h"
#include "support/router/router.h"
#include "ui/focus/tv_home_focus_registry.h"
#include "ui/focus/tv_shell_scope.h"

using namespace tarvio;
using namespace tarvio::home;
using support::blockingWait;
using support::state::ProviderContainer;
using tarvio::test::pressKey;
using tarvio::test::QmlScene;

namespace {

// The lane box ("cosmicLane<lane>") and tile of the focused item, e.g. "5/tile0".
QString focusedTile(const QQuickWindow& window) {
  QQuickItem* item = window.activeFocusItem();
  for (QQuickItem* at = item; at != nullptr; at = at->parentItem()) {
    if (at->objectName().startsWith("cosmicLane")) {
      return at->objectName().mid(10) + "/" + item->objectName();
    }
  }
  return tarvio::test::activeFocusName(window);
}

QString tile(HomeFocusLane lane, int index) {
  return QString::number(static_cast<int>(lane)) + "/tile" + QString::number(index);
}

QQuickItem* named(QQuickItem* at, const QString& name) {
  if (at->objectName() == name && at->isVisible()) return at;
  for (QQuickItem* child : at->childItems()) {
    if (QQuickItem* found = named(child, name)) return found;
  }
  return nullptr;
}

// The hero's last focus debounce runs out first, so its wait ends before the test does; then
// the scene lets its pictures go.
void releaseScene(QmlScene& scene) {
  tarvio::test::waitUntil([] { return false; },
                          static_cast<int>(CosmicHomeHero::kVodDebounce.count()) + 300);
  scene.releasePictures();
}

// A signed-in program on the loopback panel with its whole catalogue cached and two channels
// watched, so the live lane leads the home.
struct SignedInHome : frame::test::FrameFixture {
  SignedInHome() {
    EXPECT_TRUE(
        blockingWait(c->notifier(frame::authProvider).loginFromResolvedCredentials(credentials())));
    auto live = c->read(frame::liveRepositoryProvider);
    const auto channels = blockingWait(live->getAllLiveStreams());
    for (std::size_t i = 0; i < channels.size() && i < 2; ++i) {
      blockingWait(live->recordWatch(channels[i]));
    }
    EXPECT_TRUE(home::test::cacheCatalogue(*c));
    frame::markContentCacheReady(*c);
    frame::markSplashExitReady(*c);
    router = c->read(frame::appRouterProvider);
    router->go("/home");
  }
  ~SignedInHome() { spin(300); }
  std::unique_ptr<ProviderContainer> c = makeContainer();
  frame::ServiceScope scope{*c};
  std::shared_ptr<support::router::Router> router;
};

constexpr const char* kViewScene = R"(
import QtQuick
import Tarvio.Frame
import Tarvio.Home
FocusScope {
    id: root
    property ServiceScope services
    property int coversFocused: 0
    HomeFocusCoordinator { id: coordinator; objectName: "coordinator"; cosmicMode: true }
    HomeFocusScope.coordinator: coordinator
    focus: true
    CosmicHomeView {
        objectName: "view"
        services: root.services
        anchors.fill: parent
        focus: true
        onCoverFocused: function(lane, index) { if (lane && index >= 0) root.coversFocused++ }
    }
}
)";

}  // namespace

// The view on the panel's data, walked with keys: focus starts on the live lane, Down and Up move
// a lane at a time while the list jumps to put it under the hero and the hero takes the rest, OK
// on a movie opens it, Back leaves focus where it is and Left on a first tile goes to the rail.
TEST(CosmicHomeView, KeysWalkTheLanesOverThePanelsData) {
  SignedInHome home;
  QmlScene scene(kViewScene, 1280, 720, frame::test::servicesOf(home.scope));
  ASSERT_NE(scene.root(), nullptr) << scene.error().toStdString();
  int rail = 0;
  ui::TvShellScope::install(scene.root(), ui::TvShellController([&rail] { ++rail; }, {}));
  auto& window = scene.window();
  auto* viewItem = scene.root()->findChild<QQuickItem*>("view");
  auto* view = viewItem->property("viewModel").value<CosmicHomeViewModel*>();
  ASSERT_NE(view, nullptr);
  QSignalSpy sidebar(view, &CosmicHomeViewModel::sidebarEntered);
  ASSERT_TRUE(tarvio::test::waitUntil(
      [&] { return focusedTile(window) == tile(HomeFocusLane::topChannels, 0); }, 8000))
      << focusedTile(window).toStdString();
  // Wait for the lanes below to settle in.
  ASSERT_TRUE(tarvio::test::waitUntil(
      [&] {
        const auto& order = view->laneOrder();
        return order.size() >= 4 && std::find(order.begin(), order.end(),
                                              HomeFocusLane::recentlyAddedMovies) != order.end();
      },
      8000));
  tarvio::test::waitForFrames(window, 3);
  auto* list = named(scene.root(), "cosmicLaneList");
  ASSERT_NE(list, nullptr);
  const double padTop = 720 * CosmicHomeViewModel::kPadTop;
  EXPECT_DOUBLE_EQ(view->heroHeight(), 720 - padTop - 128 - 6);
  EXPECT_DOUBLE_EQ(list->property("contentY").toDouble(), 0);

  pressKey(window, Qt::Key_Right);
  EXPECT_EQ(focusedTile(window), tile(HomeFocusLane::topChannels, 1));
  EXPECT_GE(scene.root()->property("coversFocused").toInt(), 2);

  const HomeFocusLane second = view->laneOrder().at(1);
  pressKey(window, Qt::Key_Down);
  ASSERT_TRUE(tarvio::test::waitForFrames(window, 2));
  EXPECT_TRUE(focusedTile(window).startsWith(QString::number(static_cast<int>(second)) + "/"))
      << focusedTile(window).toStdString();
  EXPECT_EQ(view->layoutLane(), second);
  EXPECT_DOUBLE_EQ(list->property("contentY").toDouble(), 128);
  EXPECT_DOUBLE_EQ(view->heroHeight(), 720 - padTop - CosmicHomeViewModel::slotHeight(second) - 6);
  EXPECT_EQ(named(scene.root(), "cosmicGutter")->property("label").toString(),
            view->gutterLabelFor(second));

  pressKey(window, Qt::Key_Up);
  ASSERT_TRUE(tarvio::test::waitForFrames(window, 2));
  EXPECT_TRUE(focusedTile(window).startsWith(
      QString::number(static_cast<int>(HomeFocusLane::topChannels)) + "/"));
  EXPECT_DOUBLE_EQ(list->property("contentY").toDouble(), 0);

  // Down to the recently added movies, then OK on its first movie.
  for (int step = 0; step < 10 && view->focusedLane() != HomeFocusLane::recentlyAddedMovies;
       ++step) {
    pressKey(window, Qt::Key_Down);
  }
  ASSERT_EQ(view->focusedLane(), HomeFocusLane::recentlyAddedMovies);
  ASSERT_TRUE(tarvio::test::waitForFrames(window, 2));
  EXPECT_EQ(focusedTile(window), tile(HomeFocusLane::recentlyAddedMovies, 0));
  const auto offset = view->scrollOffsetForLane(HomeFocusLane::recentlyAddedMovies, 1e9);
  EXPECT_DOUBLE_EQ(list->property("contentY").toDouble(), *offset);
  pressKey(window, Qt::Key_Return);
  EXPECT_TRUE(home.router->location().starts_with("/movies/")) << home.router->location();
  home.router->go("/home");

  pressKey(window, Qt::Key_Back);
  EXPECT_EQ(focusedTile(window), tile(HomeFocusLane::recentlyAddedMovies, 0));
  pressKey(window, Qt::Key_Left);
  EXPECT_EQ(rail, 1);
  EXPECT_EQ(sidebar.count(), 1);
  EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().join('\n').toStdString();
  releaseScene(scene);
}

// The home route: the classic home while the version test runs (its primary focus on Live TV),
// the cinematic view once the test says yes, over the same coordinator.
TEST(HomeScreenRoute, ClassicWhileTheVersionTestRunsThenCinematicOnTheSameCoordinator) {
  frame::test::FrameFixture f;
  auto open = std::make_shared<bool>(false);
  const auto gated = [open](support::state::Ref&) -> QCoro::Task<bool> {
    auto held = open;  // kept past the suspensions
    while (!*held) co_await QCoro::sleepFor(std::chrono::milliseconds(10));
    co_return true;
  };
  auto c = std::make_unique<ProviderContainer>(
      f.overrides({frame::cosmicHomeEnabledProvider.overrideWith(gated)}));
  {
    frame::ServiceScope scope(*c);
    QmlScene scene(R"(
import QtQuick
import Tarvio.Home
HomeScreen { objectName: "home"; focus: true }
)",
                   1280, 720, frame::test::servicesOf(scope));
    ASSERT_NE(scene.root(), nullptr) << scene.error().toStdString();
    auto& window = scene.window();
    auto* coordinator = scene.root()->property("coordinator").value<HomeFocusCoordinator*>();
    ASSERT_NE(coordinator, nullptr);
    ASSERT_TRUE(tarvio::test::waitUntil(
        [&] { return tarvio::test::activeFocusName(window) == "homeNav0"; }, 3000));
    EXPECT_FALSE(coordinator->cosmicMode());
    // The shell's primary-focus hook brings the focus back to Live TV.
    pressKey(window, Qt::Key_Right);
    ASSERT_NE(tarvio::test::activeFocusName(window), "homeNav0");
    ui::TvHomeFocusRegistry::requestPrimary();
    EXPECT_EQ(tarvio::test::activeFocusName(window), "homeNav0");
    EXPECT_EQ(named(scene.root(), "cosmicHomeView"), nullptr);
    EXPECT_NE(named(scene.root(), "homeNav"), nullptr);

    *open = true;
    ASSERT_TRUE(tarvio::test::waitUntil(
        [&] { return named(scene.root(), "cosmicHomeView") != nullptr; }, 3000));
    EXPECT_EQ(scene.root()->property("coordinator").value<HomeFocusCoordinator*>(), coordinator);
    EXPECT_EQ(named(scene.root(), "cosmicHomeView")
                  ->property("coordinator")
                  .value<HomeFocusCoordinator*>(),
              coordinator);
    EXPECT_TRUE(coordinator->cosmicMode());
    EXPECT_EQ(named(scene.root(), "homeNav"), nullptr);
    // Without a session only the top lanes are there: the primary hook lands on the first one.
    const QString placeholder =
        QString::number(static_cast<int>(HomeFocusLane::topMovies)) + "/stripPlaceholder";
    ASSERT_TRUE(tarvio::test::waitUntil([&] { return focusedTile(window) == placeholder; }, 3000))
        << focusedTile(window).toStdString();
    EXPECT_EQ(coordinator->lastLane(), HomeFocusLane::topMovies);
    // Now the hook goes back to the lane focused last.
    pressKey(window, Qt::Key_Down);
    const QString below =
        QString::number(static_cast<int>(HomeFocusLane::topSeries)) + "/stripPlaceholder";
    ASSERT_EQ(focusedTile(window), below);
    window.contentItem()->forceActiveFocus();
    ui::TvHomeFocusRegistry::requestPrimary();
    EXPECT_EQ(focusedTile(window), below);
    EXPECT_TRUE(scene.warnings().isEmpty()) << scene.warnings().join('\n').toStdString();
    releaseScene(scene);
  }
  frame::test::FrameFixture::spin(200);
}
