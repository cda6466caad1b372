/*
 * Breaks a loopback panel in several ways and checks when the home's notice shows, what it says
 * and what its retry does. An earlier sign-in on a container of its own leaves a stored session,
 * with or without cached category lists; the panel is broken only after that, and a second
 * container then goes through the program's start. Without cached lists the notice has to show
 * until a retry succeeds, and with them it has to stay hidden while the refreshes fail. The model
 * is driven directly first, then through its QML item with real key presses. The order sign in,
 * fail, start matters, because the sign-in needs an answering panel.
 */
#include "home/home_catalogue_notice_view_model.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QQuickItem>

#include "app/frame/frame_test_fixture.h"
#include "frame/catalogue/live_providers.h"
#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/startup/startup_bootstrap.h"
#include "frame/startup/startup_providers.h"
#include "support/log_capture.h"
#include "support/quick/qml_test_util.h"

using namespace std::chrono_literals;
using namespace tarvio;
using namespace tarvio::home;
using frame::test::FrameFixture;
using support::blockingWait;
using support::state::ProviderContainer;
using tarvio::test::activeFocusName;
using tarvio::test::pressKey;
using tarvio::test::QmlScene;
using test_panel::PanelFault;

namespace {

// No category count is zero, since listsShown takes an empty list of any kind as one that has not
// come.
constexpr test_panel::CatalogueSize kCatalogue{.liveCategories = 3,
                                               .channelsPerCategory = 4,
                                               .vodCategories = 2,
                                               .moviesPerCategory = 3,
                                               .seriesCategories = 2,
                                               .seriesPerCategory = 3};

// How the panel fails at start; `mend` makes it answer again.
struct DeadPanel {
  // Names the case in the trace, and the first test compares it with "refuses" to skip the request
  // count.
  const char* name;
  // Runs after the earlier sign-in and before the start under test.
  std::function<void(test_panel::TestPanel&)> fail;
  std::function<void(test_panel::TestPanel&)> mend;
};

// The refusing case takes the whole panel down and mends it on its own host and port, so the
// stored session finds it again. The other three keep the panel up and fault only /player_api.php,
// so their requests still arrive and are counted.
std::vector<DeadPanel> deadPanels() {
  const auto clear = [](test_panel::TestPanel& p) { p.clearFaults(); };
  // The returned function keeps its own copy of the fault, because the parameter is gone by the
  // time a test calls it.
  const auto fault = [](PanelFault f) {
    return [f](test_panel::TestPanel& p) { p.setFault("/player_api.php", f); };
  };
  return {
      {"refuses", [](test_panel::TestPanel& p) { p.stop(); },
       [](test_panel::TestPanel& p) { p.start(p.host(), p.port()); }},
      // The panel tests' short client time-outs end the silent requests.
      {"never answers", fault(PanelFault::hanging()),
       [](test_panel::TestPanel& p) {
         // The fault goes first, so a request that comes in after the release is not held in its
         // turn.
         p.clearFaults();
         p.releaseHangs();
       }},
      {"answers 500", fault(PanelFault::withStatus(500)), clear},
      {"sends broken JSON", fault(PanelFault::answer("application/json", R"([{"category_id":)")),
       clear},
  };
}

// All three kinds have to be there; two loaded lists and an empty one still count as not shown.
bool listsShown(ProviderContainer& c) {
  return !c.read(frame::liveCategoriesProvider).categories.empty() &&
         !c.read(frame::vodCategoriesProvider).categories.empty() &&
         !c.read(frame::seriesCategoriesProvider).categories.empty();
}

// True says only that no retry is running, whether it failed or succeeded, so callers check
// shown() afterwards. It has to follow retry(), as it is true at once on an idle notice.
bool settledRetry(const HomeCatalogueNoticeViewModel& notice) {
  return FrameFixture::waitFor([&] { return !notice.retrying(); }, 15000);
}

// An install of its own: a temporary database and keyring, and the loopback panel.
class Install : public FrameFixture {
 public:
  Install() : FrameFixture(kCatalogue) {}

  // A sign-in of an earlier run; with `lists` its category lists were loaded (and cached) too.
  void signInEarlier(bool lists) {
    auto c = catalogueContainer();
    if (lists) {
      ASSERT_TRUE(signInAndSettle(*c, credentials(), frame::liveCategoriesProvider,
                                  frame::vodCategoriesProvider, frame::seriesCategoriesProvider));
      ASSERT_TRUE(waitFor([&] { return listsShown(*c); }));
    } else {
      // This branch reads none of the category providers, so it signs in without asking for their
      // lists.
      ASSERT_TRUE(blockingWait(
          c->notifier(frame::authProvider).loginFromResolvedCredentials(credentials())));
    }
    // The container ends before start() makes the next one, which therefore knows only what was
    // stored.
    ASSERT_TRUE(endAndSettle(c));
  }

  // The program's start on a new container, as far as the home.
  std::unique_ptr<ProviderContainer> start() {
    auto c =
        catalogueContainer({frame::startupLimitsProvider.overrideWithValue(frame::StartupLimits{
            .total = 20s, .sessionRestore = 5s, .contentWarmup = 5s, .fireTvCheck = 300ms})});
    // Waits for the whole start, so a notice made by the caller meets its outcome and not a start
    // still under way.
    blockingWait(frame::StartupBootstrap::run(*c));
    // A dead panel must not cost the session: otherwise the tests would look at a signed-out home
    // instead of one without lists.
    EXPECT_EQ(c->read(frame::authProvider).status, frame::AuthStatus::authenticated);
    EXPECT_TRUE(c->read(frame::contentCacheReadyProvider));
    return c;
  }
};

TEST(HomeCatalogueNoticeTest, AStartWithoutListsSaysThePanelDidNotAnswerAndARetryBringsThem) {
  for (const auto& dead : deadPanels()) {
    SCOPED_TRACE(dead.name);
    // Each case gets a new install, so lists cached after one case's mend cannot hide the next
    // case's failure.
    Install f;
    f.signInEarlier(false);
    dead.fail(f.panel);
    auto c = f.start();
    HomeCatalogueNoticeViewModel notice(*c);
    ASSERT_TRUE(f.waitFor([&] { return notice.shown(); }, 15000));
    const auto strings = c->read(frame::appStringsProvider);
    EXPECT_EQ(notice.message(), strings.homeCatalogueUnreachable());
    EXPECT_EQ(notice.retryLabel(), strings.homeCatalogueRetry());
    // The failure's own text and code, never an address or an account.
    EXPECT_TRUE(notice.detail().contains(QStringLiteral("-00"))) << notice.detail().toStdString();
    EXPECT_FALSE(notice.detail().contains(QStringLiteral("127.0.0.1")));
    EXPECT_FALSE(notice.detail().contains(QString::fromStdString(panel::test::kPassword)));

    // A retry while the panel is still down asks it again and says so again.
    const int before = f.asked("get_live_categories");
    notice.retry();
    // Checked before any waiting, so retry() has to set the flag within the call itself.
    EXPECT_TRUE(notice.retrying());
    EXPECT_TRUE(notice.shown());  // the retry stays in place while it runs
    ASSERT_TRUE(settledRetry(notice));
    EXPECT_TRUE(notice.shown());
    // A stopped panel receives nothing it could count; the others count the request and then fail
    // it.
    if (std::string(dead.name) != "refuses") {
      EXPECT_GT(f.asked("get_live_categories"), before);
    }

    dead.mend(f.panel);
    notice.retry();
    ASSERT_TRUE(settledRetry(notice));
    EXPECT_FALSE(notice.shown());
    EXPECT_TRUE(notice.detail().isEmpty());
    EXPECT_TRUE(listsShown(*c));
    ASSERT_TRUE(f.endAndSettle(c));
  }
}

TEST(HomeCatalogueNoticeTest, CachedListsShowAndAFailingRefreshOverThemStaysQuiet) {
  for (const auto& dead : deadPanels()) {
    SCOPED_TRACE(dead.name);
    Install f;
    f.signInEarlier(true);
    dead.fail(f.panel);
    // Made before the start so the warm-up's lines are not missed, and anew for each case so an
    // earlier "background ended" cannot end the wait.
    tarvio::test::LogCapture warmup("StartupWarmup");
    auto c = f.start();
    HomeCatalogueNoticeViewModel notice(*c);
    EXPECT_TRUE(listsShown(*c));
    // The refreshes behind the lists (the background half) have failed.
    ASSERT_TRUE(f.waitFor(
        [&] { return warmup.text().contains(QStringLiteral("background ended")); }, 30000))
        << warmup.text().toStdString();
    // This means something only after the wait above: before the refreshes have failed, a hidden
    // notice would prove nothing.
    EXPECT_FALSE(notice.shown()) << notice.detail().toStdString();
    EXPECT_TRUE(listsShown(*c));
    dead.mend(f.panel);
    ASSERT_TRUE(f.endAndSettle(c));
  }
}

// The content holds the focus at first and is also where leave sends it, so the active item's name
// tells both that the notice took the focus and that it gave it back.
constexpr const char* kScene = R"(
import QtQuick
import Tarvio.Frame
import Tarvio.Home
Item {
    id: root
    property ServiceScope services
    Item {
        id: content
        objectName: "homeContent"
        width: 200; height: 100
        focus: true
    }
    HomeCatalogueNotice {
        objectName: "notice"
        services: root.services
        y: 200
        width: 700
        leave: function() { content.forceActiveFocus() }
        takeFocus: true
    }
}
)";

// QML's own warnings (a type, a binding, a call), not the program's log lines.
QStringList qmlWarnings(const QStringList& all) {
  QStringList out;
  for (const auto& line : all) {
    if (line.contains(QStringLiteral(".qml")) || line.contains(QStringLiteral("qrc:"))) out << line;
  }
  return out;
}

TEST(HomeCatalogueNoticeTest, KeysReachTheRetryOkRetriesAndEveryArrowLeaves) {
  Install f;
  f.signInEarlier(false);
  f.panel.setFault("/player_api.php", PanelFault::withStatus(500));
  auto c = f.start();
  frame::ServiceScope scope(*c);
  QmlScene scene(kScene, 800, 400, frame::test::servicesOf(scope));
  ASSERT_NE(scene.root(), nullptr) << scene.error().toStdString();
  auto& window = scene.window();
  auto* item = scene.root()->findChild<QQuickItem*>("notice");
  ASSERT_NE(item, nullptr);
  // Takes the model that the QML item itself uses, so the checks below see what the keys have
  // done.
  auto* notice = item->property("model").value<HomeCatalogueNoticeViewModel*>();
  ASSERT_NE(notice, nullptr);

  // Shown once the lists failed, it takes the focus: the retry is one OK away.
  ASSERT_TRUE(f.waitFor([&] { return activeFocusName(window) == "homeCatalogueRetry"; }, 15000))
      << activeFocusName(window).toStdString();
  for (const int key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right}) {
    // Needed in every round, since the arrow before it has moved the focus to the content.
    QMetaObject::invokeMethod(item, "focusRetry");
    ASSERT_EQ(activeFocusName(window), "homeCatalogueRetry");
    pressKey(window, key);
    EXPECT_EQ(activeFocusName(window), "homeContent") << key;
  }

  QMetaObject::invokeMethod(item, "focusRetry");
  const int before = f.asked("get_live_categories");
  // Return is pressed here and Enter further down, so both keys are shown to trigger the retry.
  pressKey(window, Qt::Key_Return);
  EXPECT_TRUE(notice->retrying());
  ASSERT_TRUE(settledRetry(*notice));
  EXPECT_GT(f.asked("get_live_categories"), before);
  EXPECT_EQ(activeFocusName(window), "homeCatalogueRetry");  // still down: the retry stays

  // OK once the panel answers: the lists come, the notice goes and the content has the focus.
  f.panel.clearFaults();
  pressKey(window, Qt::Key_Enter);
  ASSERT_TRUE(settledRetry(*notice));
  EXPECT_FALSE(notice->shown());
  EXPECT_FALSE(item->isVisible());
  EXPECT_EQ(activeFocusName(window), "homeContent");
  // Read at the end, so it covers the whole walk, the hiding of the notice included.
  const auto warnings = qmlWarnings(scene.warnings());
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join("\n").toStdString();
  ASSERT_TRUE(f.endAndSettle(c));
}

}  // namespace
