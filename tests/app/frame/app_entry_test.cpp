/*
 * Runs the program's entry and its exit sequence inside the test process, on a window the fixture
 * makes. The hooks write their names into one shared list, so a test reads from it both which of
 * them ran and in what order. Tests of the entry wait for its start to finish before they touch
 * the window, the container or the route. Two tests build the exit object directly on the
 * fixture's database to time its pending saves. Quit callbacks collect exit codes instead of
 * ending the process.
 */
#include "frame/app_entry.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include "app/frame/frame_test_fixture.h"
#include "data/local/app_preferences_dao.h"
#include "data/local/app_settings_dao.h"
#include "frame/playback/shell_stop_slots.h"
#include "frame/routes/router_providers.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/window/quick_desktop_window.h"
#include "playback/global_playback_gate.h"
#include "support/coro/wakeup.h"
#include "support/quick/qml_test_util.h"

using namespace tarvio;
using namespace tarvio::frame;
using namespace std::chrono_literals;
using frame::test::FrameFixture;
using support::blockingWait;

namespace {

class AppEntryTest : public ::testing::Test, public FrameFixture {
 protected:
  // The default locale belongs to the whole process, so without this reset it would carry over
  // into tests that run later.
  ~AppEntryTest() override { QLocale::setDefault(QLocale::c()); }  // the app set its own
  // The provider gets a pointer to the fixture's own flag, so each test starts with it true and
  // the fixture must outlive the container that reads it.
  std::vector<support::state::ProviderOverride> entryOverrides() {
    return overrides({homeOnceFlagProvider.overrideWithValue(&homeOnce)});
  }
  // The lambdas capture the fixture, and two of them are coroutines that read this capture from
  // the lambda object. The hooks must therefore stay alive while such a task runs.
  FrameHooks recordingHooks() {
    FrameHooks hooks;
    hooks.initializeDownloadNotifications = [this](support::state::ProviderContainer&) {
      calls.push_back("notifications");
    };
    hooks.onColdStart = [this]() -> QCoro::Task<void> {
      calls.push_back("cold start");
      co_return;
    };
    hooks.pushOnPause = [this](support::state::ProviderContainer&) -> QCoro::Task<void> {
      calls.push_back("push");
      co_return;
    };
    return hooks;
  }

  bool homeOnce = true;
  std::vector<std::string> calls;
  std::unique_ptr<QQmlEngine> engine = tarvio::test::makeQmlEngine();
  // This pointer does not own the window; it turns null when the window is deleted, which is how
  // the exit tests notice the deletion. It stands before the desktop wrapper because that one is
  // initialised from it.
  QPointer<QQuickWindow> window = new QQuickWindow;
  QuickDesktopWindow desktop{window};
};

TEST_F(AppEntryTest, TheStartConfiguresTheWindowAndShowsTheRootOffscreen) {
  AppEntry entry(*engine, desktop, {"tarvio_app"}, recordingHooks(), entryOverrides());
  blockingWait(entry.start());
  // The whole list is compared, so a push during the start or a changed order fails as well.
  EXPECT_EQ(calls, (std::vector<std::string>{"notifications", "cold start"}));
  EXPECT_EQ(window->title(), "Tarvio Pro");
  EXPECT_EQ(window->size(), QSize(1280, 720));
  EXPECT_EQ(window->minimumSize(), QSize(1024, 640));
  EXPECT_TRUE(window->flags().testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(window->isVisible());
  ASSERT_NE(entry.root(), nullptr);
  EXPECT_EQ(entry.root()->width(), 1280);
  // The session restore begun after the splash's first frame finds no account: the sign-in
  // page follows the splash.
  EXPECT_TRUE(FrameFixture::waitFor([&] { return entry.app()->routeName() == "login"; }));

  window->showMinimized();  // paused: pending user data is pushed
  QCoreApplication::processEvents();
  FrameFixture::spin(50);
  EXPECT_EQ(calls.back(), "push");
}

// While the program runs another player's claim silences the radio through its container, on
// whichever page; once it ended the slot is empty.
TEST_F(AppEntryTest, AnotherPlayersClaimStopsTheRadioWhileTheProgramRuns) {
  int radioStops = 0;
  const StopAction radio([&radioStops]() -> QCoro::Task<void> {
    ++radioStops;
    co_return;
  });
  // The gate is one object for the whole process, so it is still there to be asked after the entry
  // below has ended.
  auto& gate = playback::GlobalPlaybackGate::instance();
  {
    // The inner block ends the entry, and its container with it, before the second claim. The
    // counter and the action stand outside the block and outlive both.
    auto withRadio = entryOverrides();
    withRadio.push_back(radioStopActionProvider.overrideWithValue(radio));
    AppEntry entry(*engine, desktop, {}, recordingHooks(), std::move(withRadio));
    blockingWait(entry.start());
    blockingWait(gate.stopAll(playback::ActivePlayerKind::live));
    EXPECT_EQ(radioStops, 1);
  }
  // The same claim as above, now with no entry: the count must stay at 1.
  blockingWait(gate.stopAll(playback::ActivePlayerKind::live));
  EXPECT_EQ(radioStops, 1);
}

TEST_F(AppEntryTest, TheSignInPageIsShownWithoutASession) {
  AppEntry entry(*engine, desktop, {}, recordingHooks(), entryOverrides());
  blockingWait(entry.start());
  // Ends the session restore by hand, so the test need not wait for it as the first test does.
  entry.container().notifier(authProvider).abortBootstrap("x");
  QCoreApplication::processEvents();
  EXPECT_EQ(entry.app()->routeName(), "login");
  EXPECT_NE(entry.root()->findChild<QObject*>("password"), nullptr);
}

TEST_F(AppEntryTest, ClosingTheWindowPushesPendingDataThenLeaves) {
  std::vector<int> quits;
  AppEntry entry(*engine, desktop, {}, recordingHooks(), entryOverrides(),
                 [&](int code) { quits.push_back(code); });
  blockingWait(entry.start());
  window->close();
  // Closing only begins the exit, which goes on in the event loop, so its result is waited for.
  ASSERT_TRUE(waitFor([&] { return !quits.empty(); }));
  EXPECT_EQ(quits, std::vector<int>{0});
  EXPECT_EQ(calls.back(), "push");
  EXPECT_TRUE(waitFor([&] {
    // Objects released with deleteLater go only when their DeferredDelete event is delivered;
    // sending these events here makes the deletion visible to the wait.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return window.isNull();
  }));
}

TEST_F(AppEntryTest, ExitWritesAPendingSaveAbandonsAHangingOneAndLeavesWithZero) {
  std::vector<int> quits;
  // The cap is 400 ms. The first save below needs about 100 ms and fits; the second waits for a
  // wakeup that comes only after the exit, so the exit must last about 400 ms and then give up on
  // it.
  AppExit exit(
      desktop, database.get(), {}, [&](int code) { quits.push_back(code); }, 400ms);
  data::AppSettingsDao settings(*database);
  auto release = std::make_shared<support::Wakeup>();
  exit.registerSave([&]() -> QCoro::Task<void> {
    // Shared with the timer's lambda, so the wakeup exists for whichever of the two ends last.
    auto later = std::make_shared<support::Wakeup>();
    QTimer::singleShot(100, [later] { later->notify(); });
    co_await *later;
    co_await settings.saveAlphabeticalSort(true);
  });
  exit.registerSave([release]() -> QCoro::Task<void> { co_await *release; });
  QElapsedTimer timer;
  timer.start();
  blockingWait(exit.exitApplication());
  EXPECT_GE(timer.elapsed(), 350);  // the cap (a coarse timer may fire a little early)
  EXPECT_LT(timer.elapsed(), 1500);
  EXPECT_EQ(quits, std::vector<int>{0});
  EXPECT_TRUE(FrameFixture::waitFor([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return window.isNull();
  }));  // destroyed
  EXPECT_TRUE(blockingWait(settings.getUserAgentSettings()).alphabeticalSort);
  blockingWait(exit.exitApplication());  // once only
  EXPECT_EQ(quits.size(), 1u);
  // The second save is still suspended here. Waking it and spinning briefly lets it finish while
  // the exit object and its lambdas still exist.
  release->notify();  // the abandoned save ends on its own
  FrameFixture::spin(20);
}

TEST_F(AppEntryTest, ExitWaitsForAPreferencesSaveStillRunning) {
  std::vector<int> quits;
  AppExit exit(desktop, database.get(), {}, [&](int code) { quits.push_back(code); });
  auto container = makeContainer();
  // A QCoro task starts running when it is called, so this save is already under way, though
  // nobody waits for it and it was not registered with the exit object.
  auto pending = container->notifier(appPreferencesProvider).setFastScroll(false);
  blockingWait(exit.exitApplication());
  EXPECT_EQ(quits, std::vector<int>{0});
  // Read before the pending task is awaited, so the value must have been written by the time the
  // exit returned.
  EXPECT_FALSE(blockingWait(data::AppPreferencesDao(*database).getPreferences()).fastScrollEnabled);
  blockingWait(std::move(pending));
}

}  // namespace
