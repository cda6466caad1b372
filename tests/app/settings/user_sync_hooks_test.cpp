// The start-up pipeline with the sync hooks as the program installs them, signed in to the
// loopback panel, against the loopback operator panel.
#include "settings/user_sync_hooks.h"

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include "app/frame/frame_test_fixture.h"
#include "app/panel/operator/operator_test_util.h"
#include "app/settings/startup_run.h"
#include "frame/startup/startup_bootstrap.h"
#include "frame/startup/startup_providers.h"
#include "operator_panel.h"
#include "settings/user_sync_policy.h"
#include "settings/user_sync_providers.h"
#include "support/log_capture.h"

using namespace std::chrono_literals;
using tarvio::support::blockingWait;

// Runs the whole start-up once per state of the switch. With nothing stored it logs the skip,
// pulls nothing and leaves "0" behind; with "1" stored it pulls exactly once.
TEST(UserSyncHooks, TheStartSyncsOnlyWithTheSwitchOn) {
  struct Case {
    const char* stored;  // the switch as stored; nullptr for none (a first start)
    const char* logged;
    int pulls;
    const char* after;
  };
  const Case cases[] = {
      {nullptr, "user_sync_skip | auto sync off (TV default)", 0, "0"},
      {"1", "user_sync | ok", 1, "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    // The frame and the panel are new for each case, so the request count and the stored entries
    // of one case cannot leak into the next.
    tarvio::frame::test::FrameFixture frame;
    tarvio::test_panel::OperatorPanel operatorPanel(tarvio::panel::test::kAppKey, 1);
    operatorPanel.start();
    blockingWait(frame.store->write("qor_device_token", "device-token"));
    if (c.stored) {
      blockingWait(frame.store->write(tarvio::settings::UserSyncPolicy::kKey, c.stored));
    }
    {
      // The sign-in happens in a container of its own that ends with this block. The container
      // built below must then find the account from what was kept, as a restarted program would.
      auto signIn = frame.makeContainer();
      ASSERT_TRUE(blockingWait(signIn->notifier(tarvio::frame::authProvider)
                                   .loginFromResolvedCredentials(frame.credentials())));
    }

    tarvio::frame::FrameHooks hooks;
    tarvio::settings::UserSyncHooks::installInto(hooks);
    auto container = std::make_unique<tarvio::support::state::ProviderContainer>(frame.overrides({
        tarvio::frame::frameHooksProvider.overrideWithValue(hooks),
        tarvio::settings::test::quickStartupLimits(),
        tarvio::settings::userSyncOptionsProvider.overrideWithValue(
            tarvio::settings::UserSyncServiceOptions{
                .config = tarvio::panel::PanelSyncConfig(
                    tarvio::panel::test::settingsFor(operatorPanel.baseUrls())),
                .timeouts = tarvio::panel::test::quickTimeouts()}),
    }));
    // Attached before the run, so the service can follow the session from the moment the start-up
    // restores it.
    hooks.attachUserSync(*container);
    // Opened before the run, because the awaited lines may be logged while it is still going on.
    tarvio::test::LogCapture log;
    blockingWait(tarvio::frame::StartupBootstrap::run(*container));
    // Some work goes on after the run returns. Waiting for the two later lines as well as the
    // sync's own line keeps the zero-pull case from being judged before the start has finished,
    // with a limit of 10000 ms.
    EXPECT_TRUE(frame.waitFor(
        [&] {
          return log.text().contains(c.logged) && log.text().contains("content_cache_warm_done") &&
                 log.text().contains("offline_downloads_resume");
        },
        10000))
        << log.text().toStdString();
    // The panel has a single address, so its count is the total.
    EXPECT_EQ(
        operatorPanel.address(0).requests(tarvio::test_panel::OperatorPanel::kPullPath).size(),
        static_cast<std::size_t>(c.pulls));
    EXPECT_EQ(frame.store->entries().at(tarvio::settings::UserSyncPolicy::kKey), c.after);
    // The signed-in account is bound before any sync runs.
    EXPECT_TRUE(container->read(tarvio::settings::userSyncServiceProvider)->boundAccountId());
    // Lets work still in the event loop settle before the container is ended, while the frame and
    // the panel it uses are alive.
    frame.spin(300);
    EXPECT_TRUE(tarvio::frame::test::FrameFixture::endAndSettle(container));
  }
}
