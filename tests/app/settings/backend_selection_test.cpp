/*
 * Checks the streaming backend block at two levels. The first two tests feed hand-made health,
 * score and telemetry values to the row functions and compare the texts. The others share one
 * fixture: start() stores routes, signs in and waits for a finished probe, then show() loads the
 * QML section over the same container and fetches its view model. Key presses go through the
 * window, and their effect is read back from the selector, the model and the drawn items. Tests
 * that need the block call start() before show(), because the scene's services are built from the
 * signed-in container.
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
#include "data/config/operator_settings.h"
#include "frame/backend/backend_telemetry_providers.h"
#include "frame/backend/iptv_backend_providers.h"
#include "frame/common/service_scope.h"
#include "frame/settings/app_preferences_provider.h"
#include "operator_panel.h"
#include "panel/auth_repository.h"
#include "panel/backend/backend_device_telemetry.h"
#include "panel/backend/iptv_route_catalog_sync.h"
#include "panel/backend/store/backend_device_telemetry_dao.h"
#include "panel/backend/store/iptv_routes_cache_dao.h"
#include "panel/operator/panel_sync_config.h"
#include "settings/backend_selection_rows.h"
#include "settings/backend_selection_view_model.h"
#include "support/quick/qml_test_util.h"

// The streaming backend block over the real backend selector: the fixture's panel is the
// account's server, and the route catalogue lists more loopback backends (one answering, one
// slower than the probe's time-out, one refusing connections); the operator panel serves the
// route catalogue; the statistics come from samples in the temporary database.
namespace {

using namespace std::chrono_literals;
using namespace tarvio;
using frame::test::FrameFixture;
using panel::BackendHealthModel;
using panel::BackendScoreModel;
using panel::BackendTelemetryStats;
using panel::IptvBackendEndpoint;
using settings::BackendSelectionRows;
using settings::BackendSelectionViewModel;
using settings::BackendStatsCard;
using settings::BackendTile;
using settings::test::LoopbackBackend;
using settings::test::refusingAddress;
using support::blockingWait;
using test_panel::OperatorPanel;

// The operator panel is built with this key and the sync settings carry it, so the two sides of a
// catalogue request hold the same value.
constexpr const char* kAppKey = "slate-harbour-key";

// The row tests pass English explicitly. The fixture's tests compare with the default strings
// instead, which is why they expect texts such as "Scor" and "Ultim test".
const ui::AppStrings kEnglish(data::AppUiLanguage::english);

// A title is "Proxy - " and the endpoint's position counted from 1, then the latency or the
// failure in brackets once health is known, then a tick if active. The subtitle joins the score
// and health parts that exist with middle dots, and is a single dash when there are neither.
TEST(BackendSelectionRows, TileTitlesAndSubtitles) {
  const std::vector<IptvBackendEndpoint> endpoints = {
      {"a", "h1", std::nullopt, 0}, {"b", "h2", std::nullopt, 0}, {"c", "h3", std::nullopt, 0}};
  BackendHealthModel fast;
  fast.reachable = true;
  fast.apiValid = true;
  fast.apiRttMs = 42;
  fast.dnsMs = 3;
  fast.connectMs = 11;
  BackendHealthModel timedOut;
  timedOut.timedOut = true;
  BackendHealthModel refused;  // nothing measured, the API did not answer
  BackendScoreModel score;
  // Scores are shown as whole numbers, rounded rather than cut: 87.6 must come out as "Score 88".
  score.finalScore = 87.6;
  struct Case {
    // An index into endpoints, so the expected title number is one higher: index 2 gives "Proxy -
    // 3".
    std::size_t endpoint;
    std::optional<BackendHealthModel> health;
    std::optional<BackendScoreModel> score;
    bool active;
    const char* title;
    const char* subtitle;
  };
  // The DNS and TCP times are expected only beside "OK". A timed-out backend says "Timeout" in its
  // title but plain "Fail" in its subtitle, and a score without health leaves the title bare.
  const Case cases[] = {
      {0, std::nullopt, std::nullopt, false, "Proxy - 1", "\u2014"},
      {1, std::nullopt, std::nullopt, true, "Proxy - 2 \u2713", "\u2014"},
      {1, fast, score, true, "Proxy - 2 (42 ms) \u2713",
       "Score 88 \u00b7 OK \u00b7 DNS 3ms \u00b7 TCP 11ms"},
      {2, timedOut, std::nullopt, false, "Proxy - 3 (Timeout)", "Fail"},
      {2, refused, score, false, "Proxy - 3 (Fail)", "Score 88 \u00b7 Fail"},
      {0, std::nullopt, score, false, "Proxy - 1", "Score 88"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BackendSelectionRows::tileTitle(kEnglish, endpoints, endpoints[c.endpoint], c.health,
                                              c.active),
              QString::fromUtf8(c.title))
        << c.title;
    EXPECT_EQ(BackendSelectionRows::tileSubtitle(kEnglish, c.score, c.health),
              QString::fromUtf8(c.subtitle))
        << c.title;
  }
  // An id that is not in the list gets the "Not probed yet" text instead of a number. The same
  // happens to statistics left from a removed backend.
  EXPECT_EQ(BackendSelectionRows::label(kEnglish, endpoints, "gone"), "Not probed yet");
  EXPECT_EQ(BackendSelectionRows::lastProbeChip(kEnglish, std::nullopt),
            "Last test: Not probed yet");
  // The 59 seconds show that the time is cut to the minute: 05:06:59 stays 05:06 and does not
  // become 05:07.
  EXPECT_EQ(BackendSelectionRows::lastProbeChip(
                kEnglish, QDateTime(QDate(2026, 3, 4), QTime(5, 6, 59), Qt::LocalTime)),
            "Last test: 2026-03-04 05:06");
}

// The Live, Zap and VOD lines are always expected, with a dash when unmeasured, while Series and
// Radio appear only when they have a value. So the card has five lines for full, three for bare
// and four for liveOnly.
TEST(BackendSelectionRows, StatisticsCards) {
  const std::vector<IptvBackendEndpoint> endpoints = {{"a", "h1", std::nullopt, 0},
                                                      {"b", "h2", std::nullopt, 0}};
  BackendTelemetryStats full;
  full.backendId = "b";
  full.avgLiveStartupMs = 640;
  full.avgChannelZapMs = 310;
  full.avgVodStartupMs = 1200;
  full.avgSeriesStartupMs = 1500;
  full.avgRadioStartupMs = 90;
  full.sampleCount = 14;
  // The four scores cover rounding both ways: 72.4 becomes 72 and 80.2 becomes 80, while 59.5
  // becomes 60.
  full.combinedScore = 72.4;
  full.backendScore = 80.2;
  full.hostScore = 59.5;
  full.deviceScore = 50;
  BackendTelemetryStats bare;  // a backend no longer listed, no samples, no combined score
  bare.backendId = "gone";
  BackendTelemetryStats liveOnly;
  liveOnly.backendId = "a";
  liveOnly.avgLiveStartupMs = 500;
  liveOnly.avgRadioStartupMs = 70;
  liveOnly.sampleCount = 2;
  // A combined score that rounds to 0 must still give its line: the text is left out when the
  // score is absent, as in bare, not when it shows as zero. The three part scores, left unset
  // here, print as 0.
  liveOnly.combinedScore = 0.4;
  struct Case {
    BackendTelemetryStats row;
    BackendStatsCard card;
  };
  const Case cases[] = {
      {full,
       {"Proxy - 2",
        {"Live: 640 ms", "Zap: 310 ms", "VOD: 1200 ms", "Series: 1500 ms", "Radio: 90 ms"},
        "Samples: 14",
        QString::fromUtf8("Combined Score: 72 (B 80 \u00b7 IPTV 60 \u00b7 D 50)")}},
      {bare,
       {"Not probed yet",
        {QString::fromUtf8("Live: \u2014"), QString::fromUtf8("Zap: \u2014"),
         QString::fromUtf8("VOD: \u2014")},
        "Samples: 0",
        ""}},
      {liveOnly,
       {"Proxy - 1",
        {"Live: 500 ms", QString::fromUtf8("Zap: \u2014"), QString::fromUtf8("VOD: \u2014"),
         "Radio: 70 ms"},
        "Samples: 2",
        QString::fromUtf8("Combined Score: 0 (B 0 \u00b7 IPTV 0 \u00b7 D 0)")}},
  };
  for (const auto& c : cases) {
    // The title is found by looking up the row's backendId in endpoints, so "b" becomes "Proxy -
    // 2" and "gone" falls back to the unlisted text.
    const BackendStatsCard card = BackendSelectionRows::statsCard(kEnglish, endpoints, c.row);
    EXPECT_EQ(card.title, c.card.title) << c.row.backendId;
    EXPECT_EQ(card.lines, c.card.lines) << c.row.backendId;
    EXPECT_EQ(card.samples, c.card.samples) << c.row.backendId;
    EXPECT_EQ(card.combined, c.card.combined) << c.row.backendId;
  }
}

// The object name "section" is what show() searches for, and the services property is filled from
// the fixture's scope. A rename here must be matched there.
constexpr char kScene[] = R"(
import QtQuick 2.15
import Tarvio.Frame 1.0
import Tarvio.Ui 1.0
import Tarvio.Settings 1.0
TvTraversalRoot {
  id: root
  property ServiceScope services
  AppPaletteScope.themeId: "dark_premium"
  focus: true
  BackendSelectionSection { objectName: "section"; width: 680; services: root.services }
}
)";

// FrameFixture is a base class, so its database and panel are built before the members below and
// destroyed after them. The container and the scene can therefore use them for their whole life.
class BackendSelectionTest : public ::testing::Test, public FrameFixture {
 protected:
  // The panel is started here so that its addresses are ready when start() asks for baseUrls().
  BackendSelectionTest() { operatorPanel.start(); }
  void TearDown() override {
    // Taken down in the reverse order of building: the scene uses the scope, and the scope was
    // made from the container. Ending the container first would leave the QML side bound to
    // services that are gone.
    scene.reset();
    scope.reset();
    // The container is still null if a test stopped before start() created it.
    if (container) {
      EXPECT_TRUE(endAndSettle(container));
    }
  }
  // The route catalogue's sync against these operator addresses.
  std::function<std::unique_ptr<panel::IptvRouteCatalogSync>()> syncWith(
      std::vector<std::string> hosts) {
    // The hosts are copied into the function, so it can be called long after syncWith() has
    // returned. The captured this supplies the database, so the function must not outlive the
    // fixture.
    return [this, hosts] {
      data::OperatorSettings settings;
      settings.panelSyncHosts = hosts;
      settings.appKey = kAppKey;
      return std::make_unique<panel::IptvRouteCatalogSync>(
          panel::PanelSyncConfig(settings), panel::PanelSyncTimeouts{2s, 2s, 200ms}, *database);
    };
  }
  // Signs in with the routes listed in the catalogue and waits for the first probe's end. A
  // backend's player API gets `apiLimit` to answer.
  void start(std::vector<IptvBackendEndpoint> routes, std::chrono::milliseconds apiLimit = 700ms) {
    // Stored before the container exists, so the selector finds these routes when it first lists
    // its backends. The catalogue is saved as version 3, which is why the refresh test serves
    // version 4 as the newer one.
    blockingWait(
        panel::IptvRoutesCacheDao(*database).replaceCatalog(std::move(routes), 3, std::nullopt));
    // Only the API limit varies between tests. With the default of 700 ms a backend that takes 3 s
    // counts as timed out, while one on the loopback has ample time to answer.
    auto prober = std::make_shared<panel::BackendProber>(
        nullptr, panel::BackendProbeLimits{300ms, 300ms, apiLimit}, support::Clock::system());
    container = std::make_unique<support::state::ProviderContainer>(overrides({
        frame::backendProberProvider.overrideWithValue(prober),
        frame::backendDeviceTelemetryRecorderProvider.overrideWithValue(
            std::make_shared<panel::BackendDeviceTelemetry>(*database)),
    }));
    // Set before the login, so that a catalogue sync from then on asks the operator panel's
    // addresses.
    container->read(frame::authRepositoryProvider)
        ->setRouteCatalogSyncFactory(syncWith(operatorPanel.baseUrls()));
    ASSERT_TRUE(blockingWait(
        container->notifier(frame::authProvider).loginFromResolvedCredentials(credentials())));
    accountId = container->read(frame::authProvider).session->account.id;
    selector = container->read(frame::backendSelectorServiceProvider);
    // Waiting here gives the tests a selector that has already probed once, so none of them races
    // with the first probe.
    ASSERT_TRUE(waitFor([&] { return settled(); }, 15000));
  }
  // Not probing is also true before the first probe has begun, so the time of a last probe is
  // required as well, along with a signed-in account.
  bool settled() const {
    return selector->accountId() && !selector->isProbing() && selector->lastProbeAt();
  }
  void show() {
    scope = std::make_unique<frame::ServiceScope>(*container);
    scene = std::make_unique<tarvio::test::QmlScene>(kScene, 720, 1900,
                                                     frame::test::servicesOf(*scope));
    ASSERT_TRUE(scene->root()) << scene->error().toStdString();
    // Any QML warning fails the test, so a broken binding is noticed even when the items being
    // checked still look right.
    EXPECT_TRUE(scene->warnings().isEmpty()) << scene->warnings().join('\n').toStdString();
    section = scene->root()->findChild<QQuickItem*>("section");
    ASSERT_TRUE(section);
    // The section creates its own view model. The tests borrow that one, so they see the same
    // state as the drawn items, and the pointer is good only while the scene lives.
    model = section->property("model").value<BackendSelectionViewModel*>();
    ASSERT_TRUE(model);
    ASSERT_TRUE(tarvio::test::waitForFrames(scene->window(), 2));
    // Gives key navigation a known start: the tests walk down from the switch, and the one that
    // turns it off presses Return straight after show().
    item("backendAdaptiveSwitch")->forceActiveFocus();
    ASSERT_EQ(focused(), QStringLiteral("backendAdaptiveSwitch"));
  }
  // Gives the first match inside the section, or null when there is none. Callers that use the
  // result directly rely on the item being there.
  QQuickItem* item(const char* name) const {
    const auto found = tarvio::test::visualItemsNamed(section, QString::fromLatin1(name));
    return found.isEmpty() ? nullptr : found.first();
  }
  // A missing item and a hidden one both count as not shown, so the checks hold whether the QML
  // unloads a part or only hides it.
  bool shown(const char* name) const {
    auto* found = item(name);
    return found && found->isVisible();
  }
  QString focused() const { return tarvio::test::activeFocusName(scene->window()); }
  void press(int key) { tarvio::test::pressKey(scene->window(), key); }
  // Moves down until the named item has the focus.
  bool focusDownTo(const QString& name) {
    // Lets pending layout and enabled changes settle first, since they decide where a Down press
    // lands.
    if (!tarvio::test::waitForFrames(scene->window(), 2)) return false;
    // The limit of 20 presses ends the search when the item cannot be reached. It goes downwards
    // only, so an item above the current focus is not found.
    for (int i = 0; i < 20 && focused() != name; ++i) press(Qt::Key_Down);
    return focused() == name;
  }
  // Uses the selector's order, which the tiles follow: index 0 is the account's own server and the
  // catalogue's routes come after it. An index past the end throws.
  std::string idAt(std::size_t i) const { return selector->endpoints().at(i).id; }
  BackendTile tile(int i) const { return model->tiles()->at(i).value<BackendTile>(); }
  BackendStatsCard card(int i) const { return model->stats()->at(i).value<BackendStatsCard>(); }
  // Every sample has the same duration, so the average equals liveMs: three of 420 ms give "Live:
  // 420 ms". The rows go straight into the table, so a test must invalidate the statistics
  // provider to have them read.
  void addSamples(const std::string& backendId, std::int64_t liveMs, int count) {
    panel::BackendDeviceTelemetryDao dao(*database);
    for (int i = 0; i < count; ++i) {
      blockingWait(dao.insert({.accountId = accountId,
                               .backendId = backendId,
                               .backendHost = backendId,
                               .metricType = data::BackendDeviceMetricType::liveStartup,
                               .durationMs = liveMs,
                               .success = true,
                               .deviceType = std::nullopt,
                               .recordedAt = QDateTime::currentDateTime()}));
    }
  }

  OperatorPanel operatorPanel{kAppKey};
  std::unique_ptr<support::state::ProviderContainer> container;
  // Borrowed from the container, like section and model from the scene; none of the three is
  // deleted here.
  frame::ObservedBackendSelector* selector = nullptr;
  std::int64_t accountId = 0;
  std::unique_ptr<frame::ServiceScope> scope;
  std::unique_ptr<tarvio::test::QmlScene> scene;
  QQuickItem* section = nullptr;
  BackendSelectionViewModel* model = nullptr;
};

// Offscreen with keys: in auto mode the tiles mark the active backend and cannot be chosen; the
// summary names it with its latency, score and last probe. In manual mode OK on the second tile
// makes that backend active; a timed-out one chosen shows its time-out and no latency chip.
TEST_F(BackendSelectionTest, ManualModeChoosingTheSecondBackendMakesItActive) {
  LoopbackBackend answering, slow(3s);
  // The order fixes the tile numbers used below: 0 is the account's server, 1 answering, 2 slow, 3
  // refusing.
  start({answering.endpoint("answering"),
         slow.endpoint("slow"),
         {"refusing", refusingAddress(), std::nullopt, 0}});
  ASSERT_EQ(selector->endpoints().size(), 4u);
  show();
  ASSERT_TRUE(selector->activeBackendId());
  const std::string active = *selector->activeBackendId();
  // The chips are, in order, the active backend's label, its latency, its score and the last
  // probe's time.
  const QStringList chips = model->summaryChips();
  ASSERT_EQ(chips.size(), 4) << chips.join('|').toStdString();
  EXPECT_EQ(chips[0], BackendSelectionRows::label(ui::AppStrings(), selector->endpoints(), active));
  EXPECT_TRUE(chips[1].endsWith(QStringLiteral(" ms"))) << chips[1].toStdString();
  EXPECT_TRUE(chips[2].startsWith(QStringLiteral("Scor "))) << chips[2].toStdString();
  EXPECT_EQ(chips[3], QStringLiteral("Ultim test: ") +
                          selector->lastProbeAt()->toString(QStringLiteral("yyyy-MM-dd HH:mm")));
  ASSERT_EQ(model->tiles()->count(), 4);
  EXPECT_EQ(model->markedId(), QString::fromStdString(active));
  for (int i = 0; i < 4; ++i) {
    const auto* t = item(("backendTile_" + std::to_string(i)).c_str());
    ASSERT_TRUE(t) << i;
    EXPECT_FALSE(t->isEnabled()) << "auto mode: tile " << i << " cannot be chosen";
  }
  EXPECT_EQ(tile(2).title, QStringLiteral("Proxy - 3 (Timeout)"));
  EXPECT_TRUE(tile(1).subtitle.startsWith(QStringLiteral("Scor ")) &&
              tile(1).subtitle.contains(QStringLiteral(" \u00b7 OK")))
      << tile(1).subtitle.toStdString();

  ASSERT_TRUE(focusDownTo(QStringLiteral("backendModeManual"))) << focused().toStdString();
  press(Qt::Key_Return);
  // Waits for the drawn tile as well as the model, because a key sent to a tile that is still
  // disabled would do nothing.
  ASSERT_TRUE(waitFor([&] { return model->manualMode() && item("backendTile_1")->isEnabled(); }));
  EXPECT_EQ(model->markedId(), QString::fromStdString(active))
      << "without a manual choice the active backend is marked";

  ASSERT_TRUE(focusDownTo(QStringLiteral("backendTile_1"))) << focused().toStdString();
  press(Qt::Key_Return);
  // The selector is checked before the model, so a failure tells whether the choice did not arrive
  // or the view did not follow it.
  ASSERT_TRUE(waitFor([&] { return selector->activeBackendId() == idAt(1); }));
  EXPECT_EQ(selector->manualBackendId(), idAt(1));
  ASSERT_TRUE(waitFor([&] { return model->markedId() == QString::fromStdString(idAt(1)); }));
  EXPECT_EQ(model->summaryChips().value(0), QStringLiteral("Proxy - 2"));
  EXPECT_TRUE(tile(1).title.startsWith(QStringLiteral("Proxy - 2 (")) &&
              tile(1).title.endsWith(u"\u2713"))
      << tile(1).title.toStdString();

  press(Qt::Key_Down);
  ASSERT_EQ(focused(), QStringLiteral("backendTile_2"));
  press(Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return selector->activeBackendId() == idAt(2); }));
  ASSERT_TRUE(waitFor([&] { return model->summaryChips().value(0) == "Proxy - 3"; }));
  const QStringList timedOut = model->summaryChips();
  // Without the latency chip the score moves up from position 2 to position 1, which the next
  // check relies on.
  ASSERT_EQ(timedOut.size(), 3) << "no latency chip: " << timedOut.join('|').toStdString();
  EXPECT_TRUE(timedOut[1].startsWith(QStringLiteral("Scor "))) << timedOut[1].toStdString();
  EXPECT_EQ(tile(2).title, QString::fromUtf8("Proxy - 3 (Timeout) \u2713"));
}

// While a probe runs the mode, tile and re-test controls are disabled and nothing of them
// reaches the selector; the switch and the route catalogue's refresh stay usable.
TEST_F(BackendSelectionTest, NothingChangesTheSelectionDuringAProbe) {
  // The probe lasts as long as the slow backend may take: long enough for the checks below.
  LoopbackBackend answering, slow(8s);
  // The 8 s answer is beyond the 3 s limit, so it is the limit that ends a probe, after about 3 s.
  start({answering.endpoint("answering"), slow.endpoint("slow")}, 3s);
  // Manual mode is set first because automatic mode disables the tiles anyway. Only so does a
  // disabled tile below show the effect of the probe.
  blockingWait(selector->setSelectionMode(data::BackendSelectionMode::manual));
  show();
  // The task is kept and not waited for, so the checks run while the probe is under way. It is
  // handed to the helper at the end of the test.
  auto probing = selector->runProbeAndSelect("test");
  ASSERT_TRUE(waitFor([&] { return model->probing(); }));
  EXPECT_TRUE(shown("backendProbing"));
  for (const char* name : {"backendModeAuto", "backendModeManual", "backendTile_0", "backendTile_1",
                           "backendRetest"}) {
    auto* found = item(name);
    ASSERT_TRUE(found) << name;
    EXPECT_FALSE(found->isEnabled()) << name;
  }
  for (const char* name : {"backendAdaptiveSwitch", "backendRefreshRoutes"}) {
    EXPECT_TRUE(item(name)->isEnabled()) << name;
  }
  // Keys reach none of them either: Down from the switch skips to the catalogue's refresh.
  press(Qt::Key_Down);
  EXPECT_EQ(focused(), QStringLiteral("backendRefreshRoutes"));
  settings::test::expectNoSelectionCallDuringProbe(*model, *selector, std::move(probing), idAt(1));
}

// The switch off: the switch only; on again, the rest comes back.
TEST_F(BackendSelectionTest, TheSwitchOffLeavesOnlyTheSwitch) {
  // With no catalogue routes the account's own server is still listed, and that gives the one tile
  // checked at the end.
  start({});
  show();
  press(Qt::Key_Return);
  // Waits for the stored preference and the model together, so the switch must change the saved
  // setting and not just the view.
  ASSERT_TRUE(waitFor([&] {
    return !container->read(frame::appPreferencesProvider).preferences.adaptiveBackendEnabled &&
           !model->adaptiveOn();
  }));
  for (const char* name : {"backendSummary", "backendModeAuto", "backendTile_0", "backendRetest",
                           "backendRefreshRoutes", "backendNoSamples"}) {
    EXPECT_FALSE(shown(name)) << name;
  }
  EXPECT_TRUE(shown("backendAdaptiveSwitch"));
  press(Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return model->adaptiveOn(); }));
  EXPECT_TRUE(shown("backendSummary"));
  EXPECT_TRUE(shown("backendTile_0")) << "the account's own server";
}

// "Refresh routes from server" against the operator panel: a new version is stored and the
// selector lists it; the same version again (304), a malformed answer and a dead address change
// nothing and say so.
TEST_F(BackendSelectionTest, RefreshingRoutesFromTheOperatorPanel) {
  LoopbackBackend first, second;
  start({first.endpoint("first")});
  ASSERT_EQ(selector->endpoints().size(), 2u);
  show();
  // The entry "first" keeps its id and host and "second" is added, so the selector's list grows
  // from two backends to three, counting the account's server.
  operatorPanel.setRoutes(4, "2026-12-01T10:00:00Z",
                          R"([{"id":"first","host":")" + first.panel.baseUrl() +
                              R"("},{"id":"second","host":")" + second.panel.baseUrl() + R"("}])");
  ASSERT_TRUE(focusDownTo(QStringLiteral("backendRefreshRoutes"))) << focused().toStdString();
  press(Qt::Key_Return);
  ASSERT_TRUE(waitFor([&] { return model->snack()->shown(); }, 5000));
  EXPECT_EQ(model->snack()->text(), QStringLiteral("Route list updated from server."));
  EXPECT_TRUE(shown("backendRoutesMessage"));
  // Also waits for the probe to end, so that the list kept below for comparison is a settled one.
  ASSERT_TRUE(
      waitFor([&] { return selector->endpoints().size() == 3u && !selector->isProbing(); }, 10000));
  ASSERT_TRUE(waitFor([&] { return model->tiles()->count() == 3; }));
  const auto listed = selector->endpoints();

  struct Case {
    const char* what;
    std::function<void()> arrange;
  };
  // The order matters: the unchanged version needs the panel to answer normally, so it comes
  // before the fault, and the dead address comes last because it replaces the sync factory.
  const Case cases[] = {
      {"the same version", [] {}},
      {"a malformed answer",
       [&] {
         operatorPanel.address(0).setFault(OperatorPanel::kRoutesPath,
                                           test_panel::PanelFault::malformedJson());
       }},
      {"a dead address",
       [&] {
         container->read(frame::authRepositoryProvider)
             ->setRouteCatalogSyncFactory(syncWith({refusingAddress()}));
       }},
  };
  for (const auto& c : cases) {
    c.arrange();
    model->snack()->hide();
    // Called directly rather than through the button, because the result tells whether new routes
    // were stored: false is expected in each of these cases.
    EXPECT_FALSE(blockingWait(model->refreshRoutesNow())) << c.what;
    EXPECT_EQ(model->snack()->text(), QStringLiteral("Routes unchanged or server unavailable."))
        << c.what;
    EXPECT_EQ(selector->endpoints(), listed) << c.what;
    EXPECT_EQ(model->tiles()->count(), 3) << c.what;
  }
}

// The statistics: one card per backend with its samples, a backend no longer listed titled as
// never probed, the backends without samples carded with dashes; a failed load shows its text
// in place of the cards.
TEST_F(BackendSelectionTest, StatisticsCardsAndTheirLoadFailure) {
  LoopbackBackend answering;
  start({answering.endpoint("answering")});
  addSamples("answering", 420, 3);
  addSamples("gone", 900, 2);
  show();
  container->invalidate(frame::backendTelemetryStatsProvider);
  // The count of three is made up of "answering", "gone" and the account's server, which has no
  // samples but still gets a card.
  ASSERT_TRUE(waitFor([&] { return !model->statsLoading() && model->stats()->count() == 3; }));
  EXPECT_TRUE(model->statsError().isEmpty());
  // The cards are recognised by title and ticked off, so the test does not depend on their order.
  bool sawAnswering = false, sawGone = false, sawPrimary = false;
  for (int i = 0; i < 3; ++i) {
    const BackendStatsCard c = card(i);
    if (c.title == QStringLiteral("Proxy - 2")) {
      sawAnswering = true;
      EXPECT_EQ(c.lines.value(0), QStringLiteral("Live: 420 ms"));
      EXPECT_EQ(c.samples, QStringLiteral("Samples: 3"));
    } else if (c.title == QStringLiteral("Netestat încă")) {
      sawGone = true;
      EXPECT_EQ(c.lines.value(0), QStringLiteral("Live: 900 ms"));
    } else if (c.title == QStringLiteral("Proxy - 1")) {
      sawPrimary = true;
      EXPECT_EQ(c.samples, QStringLiteral("Samples: 0"));
      EXPECT_EQ(c.lines.value(0), QString::fromUtf8("Live: \u2014"));
    }
  }
  EXPECT_TRUE(sawAnswering && sawGone && sawPrimary);
  EXPECT_TRUE(shown("backendStats_2"));
  EXPECT_FALSE(shown("backendNoSamples"));

  // Dropping the table makes the next load fail for real, and the database's message names the
  // missing table, which the check on the error text looks for.
  blockingWait(database->database())->exec("DROP TABLE backend_device_telemetry");
  container->invalidate(frame::backendTelemetryStatsProvider);
  ASSERT_TRUE(waitFor([&] { return !model->statsLoading() && !model->statsError().isEmpty(); }));
  EXPECT_TRUE(model->statsError().contains(QStringLiteral("backend_device_telemetry")))
      << model->statsError().toStdString();
  EXPECT_EQ(model->stats()->count(), 0);
  ASSERT_TRUE(tarvio::test::waitForFrames(scene->window(), 2));
  EXPECT_TRUE(shown("backendStatsError"));
  EXPECT_FALSE(shown("backendStats_0"));
  // A failed load must not pass for an empty one: the text for no samples stays hidden while the
  // error shows.
  EXPECT_FALSE(shown("backendNoSamples"));
}

// Every backend dead (the account's server slowed past the probe's time-out too): every tile
// shows the time-out text, and the summary no latency.
TEST_F(BackendSelectionTest, EveryBackendDeadShowsTheTimeouts) {
  LoopbackBackend slow(3s), slower(3s);
  start({slow.endpoint("slow"), slower.endpoint("slower")});
  // Set after start(), so the sign-in and the first probe still meet a prompt panel; only the
  // re-test below times out. Here panel is the fixture's server object, while panel:: elsewhere
  // names the namespace.
  panel.setFault("/player_api.php", test_panel::PanelFault::delayed(3s));
  show();
  ASSERT_TRUE(focusDownTo(QStringLiteral("backendRetest"))) << focused().toStdString();
  press(Qt::Key_Return);
  // The start of the probe is awaited before its end. Otherwise the second wait could pass at
  // once, before the re-test had begun, and the old results would be checked.
  ASSERT_TRUE(waitFor([&] { return model->probing(); }));
  ASSERT_TRUE(waitFor([&] { return !model->probing(); }, 10000));
  ASSERT_EQ(model->tiles()->count(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(tile(i).title.contains(QStringLiteral("(Timeout)"))) << tile(i).title.toStdString();
  }
  for (const QString& chip : model->summaryChips()) {
    EXPECT_FALSE(chip.endsWith(QStringLiteral(" ms"))) << chip.toStdString();
  }
}

}  // namespace
