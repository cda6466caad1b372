/*
 * Runs the whole startup sequence against a fake panel, a real database and an in-memory secure
 * store, and judges it by the auth state, the readiness flag and the phases it logs. A typical
 * test signs in through an earlier container, breaks or slows one stage, runs the bootstrap in a
 * fresh container and checks which phases appeared and in what order. The follow-ups continue
 * after the run returns, so tests with a session wait for their log lines before they end the
 * container.
 */
#include "frame/startup/startup_bootstrap.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "app/frame/frame_test_fixture.h"
#include "data/local/epg_cache_dao.h"
#include "data/local/ota_rollback_dao.h"
#include "frame/settings/app_preferences_provider.h"
#include "frame/startup/startup_providers.h"
#include "support/coro/wakeup.h"
#include "support/log_capture.h"

using namespace std::chrono_literals;
using namespace tarvio;
using namespace tarvio::frame;
using support::blockingWait;
using Mode = support::secure_store::InMemorySecureStore::Mode;

namespace {

class StartupBootstrapTest : public ::testing::Test, public frame::test::FrameFixture {
 protected:
  // Wakes a warm-up that still hangs on release, then gives the follow-ups up to 3 seconds,
  // because they use members of this fixture.
  ~StartupBootstrapTest() override {
    release->notify();
    // The follow-ups end on their own after the run; the last one logs its line.
    waitFor([&] { return !running(); }, 3000);
  }

  // Signs in through a container of its own: the database and the keyring hold the account as
  // a previous run left them.
  std::int64_t signInEarlier() {
    auto c = makeContainer();
    EXPECT_TRUE(
        blockingWait(c->notifier(authProvider).loginFromResolvedCredentials(credentials())));
    return c->read(authProvider).session->account.id;
  }
  // Reads limits and hooks at the time of the call, so a test fills them in before it makes the
  // container.
  std::unique_ptr<support::state::ProviderContainer> makeRunContainer(
      std::vector<support::state::ProviderOverride> extra = {}) {
    extra.push_back(startupLimitsProvider.overrideWithValue(limits));
    extra.push_back(frameHooksProvider.overrideWithValue(hooks));
    return std::make_unique<support::state::ProviderContainer>(overrides(std::move(extra)));
  }
  void runOnce(support::state::ProviderContainer& c) {
    ++m_runs;
    blockingWait(StartupBootstrap::run(c));
  }
  // True while the follow-ups of a signed-in run are pending. A test sets signedInRun itself;
  // without it the destructor would wait in vain for a line that a signed-out run does not log.
  // The prefix also matches user_sync_skip, so a skipped sync counts as finished.
  bool running() const { return m_runs > 0 && !logged("user_sync") && signedInRun; }

  // The phases of the run's lines, in order ("12ms — phase | detail").
  std::vector<std::string> phases() const {
    std::vector<std::string> out;
    for (const auto& line : log.lines()) {
      const auto dash = line.find("ms — ");
      if (dash == std::string::npos) continue;
      // The length is taken from a std::string because the dash takes several bytes in UTF-8.
      // "12ms — home_render_ready | authenticated" becomes "home_render_ready | authenticated".
      out.push_back(line.substr(dash + std::string("ms — ").size()));
    }
    return out;
  }
  // Compares the start of a phase, so a short prefix covers a family: "content_cache_warm" matches
  // both its timeout and its done line.
  bool logged(const std::string& prefix) const {
    const auto all = phases();
    return std::any_of(all.begin(), all.end(),
                       [&](const auto& p) { return p.rfind(prefix, 0) == 0; });
  }
  // Gives the position of the first match, or -1 when there is none. Since -1 sorts before any
  // real position, an order check needs proof that its left side was logged.
  std::ptrdiff_t indexOf(const std::string& prefix) const {
    const auto all = phases();
    const auto it = std::find_if(all.begin(), all.end(),
                                 [&](const auto& p) { return p.rfind(prefix, 0) == 0; });
    return it == all.end() ? -1 : it - all.begin();
  }

  // The four stage limits add up to 2900 ms, below the total of 5000 ms, so a hanging stage meets
  // its own cap before the whole run is cut off.
  StartupLimits limits{.total = 5000ms,
                       .settingsLoad = 2000ms,
                       .sessionRestore = 300ms,
                       .contentWarmup = 300ms,
                       .fireTvCheck = 300ms};
  FrameHooks hooks;
  bool signedInRun = false;
  std::shared_ptr<support::Wakeup> release = std::make_shared<support::Wakeup>();
  tarvio::test::LogCapture log{"Bootstrap"};

 private:
  int m_runs = 0;
};

TEST_F(StartupBootstrapTest, AHangingSessionRestoreEndsSignedOutWithTheServerText) {
  signInEarlier();
  // Set after the earlier sign-in, which needs a working store to save the account.
  store->setMode(Mode::hang);
  auto c = makeRunContainer();
  runOnce(*c);

  const auto auth = c->read(authProvider);
  EXPECT_EQ(auth.status, AuthStatus::unauthenticated);
  EXPECT_EQ(auth.error, StartupBootstrap::kRestoreTimeoutText);
  // Rules out -1, with which the order check below would pass for a phase that was not logged.
  ASSERT_GE(indexOf("auth_bootstrap_timeout"), 0) << log.text().toStdString();
  // This also proves that a total_timeout line exists, as an absent one would give -1 and fail.
  EXPECT_LT(indexOf("auth_bootstrap_timeout"), indexOf("total_timeout"));
  EXPECT_FALSE(logged("total_timeout_recover"));
  EXPECT_EQ(phases().back(), "bootstrap_finished | unauthenticated");
  EXPECT_FALSE(c->read(contentCacheReadyProvider));
  store->release();  // the restore's dropped read ends while its container lives
  spin(200);
}

// Crash recovery runs before the session restore, over the stored account.
TEST_F(StartupBootstrapTest, RepeatedCrashesClearTheStoredAccountsGuideRowsOneDoesNot) {
  struct Row {
    std::int64_t streak;
    bool cleared;
  };
  for (const Row row : {Row{1, false}, Row{2, true}}) {
    SCOPED_TRACE(row.streak);
    const auto account = signInEarlier();
    data::EpgCacheDao guide(*database);
    data::EpgEntry entry;
    entry.title = "News";
    blockingWait(guide.saveListings(account, 7, {entry}));
    data::OtaRollbackDao rollback(*database);
    blockingWait(rollback.markCleanBoot());
    // Consumes boots until the counter stands at the row's streak. The cap of 10 ends the loop if
    // the counter does not move, and the assert below then reports it.
    for (int i = 0; i < 10 && blockingWait(rollback.getCrashStreak()) < row.streak; ++i) {
      blockingWait(rollback.consumePendingCleanBoot());
    }
    ASSERT_EQ(blockingWait(rollback.getCrashStreak()), row.streak);
    // Removes the lines of the earlier sign-in and of the previous row, whose user_sync line would
    // otherwise end the wait below too soon.
    log.clear();

    auto c = makeRunContainer();
    runOnce(*c);
    signedInRun = true;
    EXPECT_EQ(logged("crash_recovery | streak=2 — clear EPG cache"), row.cleared);
    // The guide rows saved above survive a streak of 1 and are gone at 2.
    EXPECT_EQ(blockingWait(guide.getListings(account, 7)).has_value(), !row.cleared);
    EXPECT_LT(indexOf("crash_recovery"), indexOf("secure_storage + xtream_auth"));
    EXPECT_EQ(c->read(authProvider).status, AuthStatus::authenticated);
    ASSERT_TRUE(waitFor([&] { return logged("user_sync"); }));
    EXPECT_TRUE(endAndSettle(c));
  }
}

TEST_F(StartupBootstrapTest, AHangingWarmupStillOpensTheGateAndTheFollowUpsStart) {
  signInEarlier();
  // The lambda gets its own share of the wakeup, so it does not depend on the fixture pointer.
  // Nothing notifies it until the destructor, so the warm-up outlasts its 300 ms cap.
  auto hang = release;
  StartupWarmup hanging = [hang](support::state::ProviderContainer&) -> QCoro::Task<void> {
    co_await *hang;
  };
  auto c = makeRunContainer({startupWarmupProvider.overrideWithValue(hanging)});
  runOnce(*c);
  signedInRun = true;

  EXPECT_EQ(c->read(authProvider).status, AuthStatus::authenticated);
  // The gate opens although the warm-up has not ended: the timeout is logged first, then the done
  // line, and the forced opening is not needed.
  EXPECT_TRUE(c->read(contentCacheReadyProvider));
  EXPECT_TRUE(logged("content_cache_warm_timeout | 300ms cap"));
  EXPECT_LT(indexOf("content_cache_warm_timeout"), indexOf("content_cache_warm_done"));
  EXPECT_TRUE(logged("home_render_ready | authenticated"));
  EXPECT_FALSE(logged("force_cache_ready"));
  EXPECT_EQ(c->read(appPreferencesProvider).preferences.lastShellPath, "/home");
  // Without the sync service the TV default holds: no automatic sync.
  ASSERT_TRUE(waitFor([&] { return logged("user_sync"); }));
  EXPECT_TRUE(logged("user_sync_skip | auto sync off (TV default)"));
  EXPECT_TRUE(waitFor([&] { return logged("intro_catalog_sync | ok"); }));
  EXPECT_TRUE(endAndSettle(c));
}

TEST_F(StartupBootstrapTest, WithoutASessionNoWarmupAndNoFollowUps) {
  auto c = makeRunContainer();
  runOnce(*c);
  // Gives a follow-up started by mistake the time to log its line before the absences are checked.
  FrameFixture::spin(100);

  EXPECT_EQ(c->read(authProvider).status, AuthStatus::unauthenticated);
  EXPECT_TRUE(logged("home_render_ready | unauthenticated"));
  for (const char* skipped : {"content_cache_warm", "intro_catalog_sync", "update_check",
                              "offline_downloads_resume", "user_sync", "force_cache_ready"}) {
    EXPECT_FALSE(logged(skipped)) << skipped;
  }
  EXPECT_FALSE(c->read(contentCacheReadyProvider));
}

// The services of the settings and download subsystems, as recording stand-ins.
TEST_F(StartupBootstrapTest, TheFollowUpsUseTheHooksTheyAreGiven) {
  struct Row {
    bool autoCheck;
    bool autoSync;
    std::vector<std::string> calls;
  };
  const Row rows[] = {
      {true, true, {"updates loaded", "update check", "downloads", "sync", "ready"}},
      {false, false, {"updates loaded", "downloads", "ready"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.autoSync);
    signInEarlier();
    // Shared with the hooks, because a follow-up may still add to it after this scope has moved
    // on.
    auto calls = std::make_shared<std::vector<std::string>>();
    // Makes a hook without arguments that notes its name. onAppReady takes it as it is; the hooks
    // that receive a container wrap it in a lambda that ignores the argument.
    const auto recorded = [calls](const char* name) {
      return [calls, name]() -> QCoro::Task<void> {
        calls->push_back(name);
        co_return;
      };
    };
    // Clears the hooks of the previous row before this row's are filled in.
    hooks = {};
    hooks.loadAppUpdates =
        [calls, on = row.autoCheck](support::state::ProviderContainer&) -> QCoro::Task<bool> {
      calls->push_back("updates loaded");
      co_return on;
    };
    hooks.checkForUpdate = [check = recorded("update check")](support::state::ProviderContainer&) {
      return check();
    };
    hooks.resumeOfflineDownloadsForSession =
        [resume = recorded("downloads")](support::state::ProviderContainer&) { return resume(); };
    hooks.isAutoSyncEnabled =
        [on = row.autoSync](support::state::ProviderContainer&) -> QCoro::Task<bool> {
      co_return on;
    };
    hooks.syncNow = [sync = recorded("sync")](support::state::ProviderContainer&) {
      return sync();
    };
    hooks.onAppReady = recorded("ready");
    log.clear();
    auto c = makeRunContainer();
    runOnce(*c);
    signedInRun = true;
    ASSERT_TRUE(waitFor([&] {
      return logged("user_sync") && logged("offline_downloads_resume") && logged("intro_catalog");
    }));
    // The log lines do not prove that the ready hook has run, so this waits for the expected
    // number of calls. The result is not checked here, as the comparison below fails with both
    // lists shown.
    waitFor([&] { return calls->size() >= row.calls.size(); }, 1000);
    auto sorted = *calls;
    auto expected = row.calls;
    std::sort(sorted.begin(), sorted.end());  // the follow-ups run side by side
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);
    // With autoCheck off the setting is still loaded, which is why "updates loaded" stands in both
    // rows, but no check follows.
    EXPECT_EQ(logged("update_check | windows"), row.autoCheck);
    EXPECT_EQ(logged("user_sync | ok"), row.autoSync);
    EXPECT_TRUE(endAndSettle(c));
  }
}

TEST_F(StartupBootstrapTest, AFailingSettingsLoadEndsTheRunWithTheStartErrorText) {
  signInEarlier();
  {
    auto db = blockingWait(database->database());
    // Without this table the settings load fails. The block returns the database handle before the
    // run needs it.
    db->execute("DROP TABLE user_agent_settings");
  }
  auto c = makeRunContainer();
  runOnce(*c);

  const auto auth = c->read(authProvider);
  EXPECT_EQ(auth.status, AuthStatus::unauthenticated);
  // An assert, because the lines below dereference the error.
  ASSERT_TRUE(auth.error);
  EXPECT_EQ(auth.error->rfind(StartupBootstrap::kFailurePrefix, 0), 0u) << *auth.error;
  // Longer than the prefix, so the text also carries a reason.
  EXPECT_GT(auth.error->size(), std::string(StartupBootstrap::kFailurePrefix).size());
  EXPECT_TRUE(logged("fatal_error"));
  // The run ended before the session restore, so the stored account was not used.
  EXPECT_FALSE(logged("secure_storage + xtream_auth"));
  EXPECT_EQ(phases().back(), "bootstrap_finished | unauthenticated");
}

}  // namespace
