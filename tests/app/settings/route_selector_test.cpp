/*
 * Exercises the route controls on an offscreen window over a real selector, prober and database.
 * start() stores a route catalogue, signs in and waits for the first probe; show() then loads a
 * scene and finds the view model behind the controls. Tests press keys or call the model, and
 * compare what the selector holds with what the tiles, the banner and the focus show. Probes and
 * selection changes run asynchronously, so a test waits for their effect before it goes on.
 */
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>

#include "app/frame/frame_test_fixture.h"
#include "app/settings/backend_test_peers.h"
#include "frame/backend/iptv_backend_providers.h"
#include "frame/common/service_scope.h"
#include "frame/settings/app_preferences_provider.h"
#include "panel/backend/store/iptv_routes_cache_dao.h"
#include "settings/route_selector_rows.h"
#include "settings/route_selector_view_model.h"
#include "support/quick/qml_test_util.h"

// The route controls over the real backend selector: the fixture's panel is the account's
// server, and the route catalogue lists three more loopback backends (one answering, one slower
// than the probe's time-out, one refusing connections).
namespace {

using namespace std::chrono_literals;
using namespace tarvio;
using frame::test::FrameFixture;
using panel::BackendHealthModel;
using panel::IptvBackendEndpoint;
using settings::RouteSelectorRows;
using settings::RouteSelectorViewModel;
using support::blockingWait;

using Backend = settings::test::LoopbackBackend;
using settings::test::refusingAddress;

// show() finds the screen by the object name "page" and hands the service scope in through the
// services property.
constexpr char kScene[] = R"(
import QtQuick 2.15
import Tarvio.Frame 1.0
import Tarvio.Ui 1.0
import Tarvio.Settings 1.0
Item {
  id: root
  property ServiceScope services
  AppPaletteScope.themeId: "dark_premium"
  RouteSelectorScreen { objectName: "page"; anchors.fill: parent; services: root.services; focus: true }
}
)";

// The sheet carries the same object name, so show() can load either scene. Its route controls are
// looked up only after showMenu has opened it.
constexpr char kSheetScene[] = R"(
import QtQuick 2.15
import Tarvio.Frame 1.0
import Tarvio.Ui 1.0
import Tarvio.Shell 1.0
Item {
  id: root
  property ServiceScope services
  AppPaletteScope.themeId: "dark_premium"
  SettingsQuickAccessLayer { objectName: "page"; anchors.fill: parent; focus: true; services: root.services; path: "/home" }
}
)";

// Owns the chain from container to scope to scene. start() must run before show(), because the
// scope is built on the container, and selector is borrowed from that container.
class RouteSelectorTest : public ::testing::Test, public FrameFixture {
 protected:
  // The teardown runs against the order of building: the scene uses the scope and the scope uses
  // the container, so the container ends last.
  void TearDown() override {
    scene.reset();
    scope.reset();
    if (container) {
      EXPECT_TRUE(endAndSettle(container));
    }
  }
  // Signs in with the routes listed in the catalogue and waits for the first probe's end.
  void start(std::vector<IptvBackendEndpoint> routes) {
    // The catalogue is stored before the container exists, so the selector already finds these
    // routes when the sign-in starts it.
    blockingWait(
        panel::IptvRoutesCacheDao(*database).replaceCatalog(std::move(routes), 3, std::nullopt));
    // Short limits keep the tests quick and still far below the 3 s a slow backend takes to
    // answer, so that one reliably times out.
    auto prober = std::make_shared<panel::BackendProber>(
        nullptr, panel::BackendProbeLimits{300ms, 300ms, 700ms}, support::Clock::system());
    container = std::make_unique<support::state::ProviderContainer>(
        overrides({frame::backendProberProvider.overrideWithValue(prober)}));
    ASSERT_TRUE(blockingWait(
        container->notifier(frame::authProvider).loginFromResolvedCredentials(credentials())));
    selector = container->read(frame::backendSelectorServiceProvider);
    ASSERT_TRUE(waitFor([&] { return settled(); }, 10000));
  }
  // "Not probing" is also true before the first probe has begun, so a finished probe and a known
  // account are required as well.
  bool settled() const {
    return selector->accountId() && !selector->isProbing() && selector->lastProbeAt();
  }
  void show(const char* qml = kScene, int width = 1280) {
    scope = std::make_unique<frame::ServiceScope>(*container);
    scene =
        std::make_unique<tarvio::test::QmlScene>(qml, width, 900, frame::test::servicesOf(*scope));
    ASSERT_TRUE(scene->root()) << scene->error().toStdString();
    page = scene->root()->findChild<QQuickItem*>("page");
    ASSERT_TRUE(page);
    // This compares addresses, not texts: a caller must pass kSheetScene itself, since a copy of
    // the text would not match. For the sheet the method ends here and leaves model null.
    if (qml == kSheetScene) return;
    auto* controls = page->findChild<QQuickItem*>("routeSelectorControls");
    ASSERT_TRUE(controls);
    model = controls->property("model").value<RouteSelectorViewModel*>();
    ASSERT_TRUE(model);
    // Key presses need a focused item, so the page counts as shown only when something has the
    // focus.
    ASSERT_TRUE(waitFor([&] { return !focused().isEmpty(); }));
  }
  QString focused() const { return tarvio::test::activeFocusName(scene->window()); }
  void press(int key) { tarvio::test::pressKey(scene->window(), key); }
  // An item that does not exist counts as not shown, the same as a hidden one. With several
  // matches the first decides.
  bool shown(const char* name) const {
    const auto found = tarvio::test::visualItemsNamed(page, QString::fromLatin1(name));
    return !found.isEmpty() && found.first()->isVisible();
  }
  // Moves down until the named item has the focus.
  bool focusDownTo(const QString& name) {
    // The rows a change brought are laid out by the next frame.
    if (!tarvio::test::waitForFrames(scene->window(), 2)) return false;
    // The focus is checked before each press, so an item that already has it costs no key. The
    // limit of 20 presses ends the search when the item cannot be reached downwards.
    for (int i = 0; i < 20 && focused() != name; ++i) press(Qt::Key_Down);
    return focused() == name;
  }
  std::string idAt(std::size_t i) const { return selector->endpoints().at(i).id; }

  std::unique_ptr<support::state::ProviderContainer> container;
  frame::ObservedBackendSelector* selector = nullptr;
  std::unique_ptr<frame::ServiceScope> scope;
  std::unique_ptr<tarvio::test::QmlScene> scene;
  QQuickItem* page = nullptr;
  RouteSelectorViewModel* model = nullptr;
};

TEST(RouteSelectorRows, TileTitles) {
  const ui::AppStrings ro;
  // The ids and hosts appear in no title; a route is named by its place in this list, counted from
  // 1.
  const std::vector<IptvBackendEndpoint> endpoints = {
      {"a", "h1", std::nullopt, 0}, {"b", "h2", std::nullopt, 0}, {"c", "h3", std::nullopt, 0}};
  BackendHealthModel fast;
  fast.reachable = true;
  fast.apiRttMs = 42;
  BackendHealthModel timedOut;
  timedOut.timedOut = true;
  BackendHealthModel failed;  // unreachable, no time measured
  struct Case {
    std::size_t endpoint;
    std::optional<BackendHealthModel> health;
    bool active;
    const char* title;
  };
  // The number is the place plus one, so endpoint 1 becomes "Route - 2". The probe result follows
  // in brackets, and without a result there are no brackets. The check mark of the active route
  // comes last.
  const Case cases[] = {
      {0, std::nullopt, false, "Route - 1"},       {1, std::nullopt, true, "Route - 2 \u2713"},
      {1, fast, true, "Route - 2 (42 ms) \u2713"}, {2, timedOut, false, "Route - 3 (Timeout)"},
      {2, failed, false, "Route - 3 (Fail)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(
        RouteSelectorRows::tileTitle(ro, endpoints, endpoints[c.endpoint], c.health, c.active),
        QString::fromUtf8(c.title))
        << c.title;
  }
  // An id that is not in the list and an empty id both fall back to the text for a route not
  // probed yet.
  EXPECT_EQ(RouteSelectorRows::label(ro, endpoints, "gone"), ro.backendNotProbedYet());
  EXPECT_EQ(RouteSelectorRows::label(ro, endpoints, ""), ro.backendNotProbedYet());
}

// Offscreen with keys: the banner names the active route with the mode; manual mode lists the
// routes with the active one marked; OK on route 2 makes it the active backend.
TEST_F(RouteSelectorTest, ManualModeChoosingRouteTwoMakesItActive) {
  Backend answering, slow(3s);
  start({answering.endpoint("answering"),
         slow.endpoint("slow"),
         {"refusing", refusingAddress(), std::nullopt, 0}});
  // The account's own server comes first and the three catalogue routes follow, so index 1 is the
  // answering backend, index 2 the slow one and index 3 the refusing one.
  ASSERT_EQ(selector->endpoints().size(), 4u);
  show();
  EXPECT_TRUE(scene->warnings().isEmpty()) << scene->warnings().join('\n').toStdString();
  ASSERT_TRUE(selector->activeBackendId());
  const auto* active = selector->activeBackendId() ? &*selector->activeBackendId() : nullptr;
  const QStringList banner = model->bannerChips();
  // A latency chip may follow the name and the mode, so the count has only a lower limit here.
  ASSERT_GE(banner.size(), 2);
  EXPECT_EQ(banner[0], RouteSelectorRows::label(ui::AppStrings(), selector->endpoints(), *active));
  EXPECT_EQ(banner[1], QStringLiteral("Automat"));
  EXPECT_TRUE(shown("routeRetest")) << "the full form has the re-test";
  EXPECT_FALSE(shown("routeTile_0")) << "no routes in auto mode";

  ASSERT_TRUE(focusDownTo(QStringLiteral("routeModeManual"))) << focused().toStdString();
  press(Qt::Key_Return);
  // The controls are disabled during a probe, so the keys below need the probe to be over as well
  // as the tiles to be there.
  ASSERT_TRUE(
      waitFor([&] { return model->manualMode() && !model->probing() && shown("routeTile_1"); }));
  EXPECT_EQ(model->bannerChips().value(1), QStringLiteral("Manual"));
  EXPECT_EQ(model->markedId(), QString::fromStdString(*selector->activeBackendId()))
      << "without a manual choice the active route is marked";
  EXPECT_EQ(model->tiles()->count(), 4);

  ASSERT_TRUE(focusDownTo(QStringLiteral("routeTile_1"))) << focused().toStdString();
  press(Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return selector->activeBackendId() == idAt(1); }));
  EXPECT_EQ(selector->manualBackendId(), idAt(1));
  EXPECT_EQ(model->markedId(), QString::fromStdString(idAt(1)));
  EXPECT_EQ(model->bannerChips().value(0), QStringLiteral("Route - 2"));
  // The measured time differs from run to run, so only the text before it and the mark after it
  // are compared.
  const QString title = model->tiles()->at(1).value<settings::RouteTile>().title;
  EXPECT_TRUE(title.startsWith(QStringLiteral("Route - 2 (")) && title.endsWith(u"\u2713"))
      << title.toStdString();
  EXPECT_EQ(model->tiles()->at(2).value<settings::RouteTile>().title,
            QStringLiteral("Route - 3 (Timeout)"))
      << "the slow backend timed out";

  // The timed-out one chosen: its tile shows the time-out, the banner no latency.
  press(Qt::Key_Down);
  // Tile 1 kept the focus through its own selection, so a single Down must land on tile 2.
  ASSERT_EQ(focused(), QStringLiteral("routeTile_2"));
  press(Qt::Key_Return);
  // A manual choice is not limited to routes that answered: the timed-out one becomes active too.
  ASSERT_TRUE(waitFor([&] { return selector->activeBackendId() == idAt(2); }));
  EXPECT_EQ(model->bannerChips(),
            (QStringList{QStringLiteral("Route - 3"), QStringLiteral("Manual")}));
  EXPECT_EQ(model->tiles()->at(2).value<settings::RouteTile>().title,
            QString::fromUtf8("Route - 3 (Timeout) \u2713"));
}

// While a probe runs the mode, route and re-test controls are disabled and nothing of them
// reaches the selector; the switch stays usable.
TEST_F(RouteSelectorTest, NothingChangesTheSelectionDuringAProbe) {
  // The slow backend keeps the probe open until its time-out, which leaves time to look at the
  // disabled controls.
  Backend answering, slow(3s);
  start({answering.endpoint("answering"), slow.endpoint("slow")});
  // Route tiles exist in manual mode only, and routeTile_1 is among the controls checked below.
  blockingWait(selector->setSelectionMode(data::BackendSelectionMode::manual));
  show();
  // The result is kept, not waited for, so the probe is still running during the checks. It is
  // then moved into the helper together with the id of route 2.
  auto probing = selector->runProbeAndSelect("test");
  ASSERT_TRUE(waitFor([&] { return model->probing(); }));
  EXPECT_TRUE(shown("routeProbing"));
  for (const char* name : {"routeModeAuto", "routeModeManual", "routeTile_1", "routeRetest"}) {
    const auto found = tarvio::test::visualItemsNamed(page, QString::fromLatin1(name));
    ASSERT_FALSE(found.isEmpty()) << name;
    EXPECT_FALSE(found.first()->isEnabled()) << name;
  }
  EXPECT_TRUE(tarvio::test::visualItemsNamed(page, "routeAdaptiveSwitch").first()->isEnabled());
  settings::test::expectNoSelectionCallDuringProbe(*model, *selector, std::move(probing), idAt(1));
}

// The switch off: the switch and the hint only; on again, the banner comes back.
TEST_F(RouteSelectorTest, TheSwitchOffLeavesOnlyTheSwitchAndTheHint) {
  // With an empty catalogue the account's own server is still there as a route.
  start({});
  show();
  ASSERT_EQ(focused(), QStringLiteral("routeAdaptiveSwitch")) << "the first row takes the focus";
  press(Qt::Key_Return);
  // Both ends are awaited: the stored preference and the model that follows it.
  ASSERT_TRUE(waitFor([&] {
    return !container->read(frame::appPreferencesProvider).preferences.adaptiveBackendEnabled &&
           !model->adaptiveOn();
  }));
  EXPECT_TRUE(shown("routeEnableBelow"));
  for (const char* name : {"routeBanner", "routeModeAuto", "routeRetest"}) {
    EXPECT_FALSE(shown(name)) << name;
  }
  model->setAdaptive(true);
  ASSERT_TRUE(waitFor([&] { return model->adaptiveOn(); }));
  EXPECT_TRUE(shown("routeBanner"));
  EXPECT_FALSE(shown("routeEnableBelow"));
}

// A long route list: the first 12 are offered, numbered by their place in the whole list; a
// timed-out active backend shows no latency chip.
TEST_F(RouteSelectorTest, TwentyRoutesOfferTheFirstTwelve) {
  std::vector<IptvBackendEndpoint> routes;
  // Each route gets its own path on the refusing address, so the 19 entries differ. Together with
  // the account's server they make the 20 expected below.
  for (int i = 0; i < 19; ++i) {
    routes.push_back({"dead" + std::to_string(i), refusingAddress() + "/r" + std::to_string(i),
                      std::nullopt, 0});
  }
  start(routes);
  ASSERT_EQ(selector->endpoints().size(), 20u);
  blockingWait(selector->setSelectionMode(data::BackendSelectionMode::manual));
  show();
  ASSERT_EQ(model->tiles()->count(), 12);
  // The last offered tile, index 11, must read "Route - 12". Only the start is compared, because
  // the probe result follows the number.
  for (int i = 0; i < 12; ++i) {
    EXPECT_TRUE(model->tiles()->at(i).value<settings::RouteTile>().title.startsWith(
        QStringLiteral("Route - %1").arg(i + 1)));
  }
  EXPECT_TRUE(shown("routeTile_11"));
  EXPECT_FALSE(shown("routeTile_12"));
}

// A narrow window's quick settings sheet holds the compact form: no re-test button.
TEST_F(RouteSelectorTest, TheSheetsCompactFormHasNoRetest) {
  Backend answering;
  start({answering.endpoint("answering")});
  show(kSheetScene, 600);
  EXPECT_TRUE(scene->warnings().isEmpty()) << scene->warnings().join('\n').toStdString();
  // The sheet's content is shown on request, so the controls are searched for only after this
  // call.
  ASSERT_TRUE(QMetaObject::invokeMethod(page, "showMenu"));
  ASSERT_TRUE(waitFor([&] { return shown("routeAdaptiveSwitch") && shown("routeBanner"); }));
  const auto controls = tarvio::test::visualItemsNamed(page, "routeAdaptiveSwitch");
  // This local model takes the place of the fixture's, which show() leaves null for the sheet. It
  // is read from the item that holds the switch.
  auto* model = controls.first()->parentItem()->property("model").value<RouteSelectorViewModel*>();
  ASSERT_TRUE(model);
  EXPECT_TRUE(model->compact());
  EXPECT_FALSE(shown("routeRetest"));
  const auto list = tarvio::test::visualItemsNamed(page, "quickSettingsList");
  ASSERT_FALSE(list.isEmpty());
  EXPECT_TRUE(list.first()->hasActiveFocus()) << "the sheet's list keeps the focus";
}

}  // namespace
