// The start-up pipeline with the update hooks as the program installs them, signed in to the
// loopback panel, against the loopback update server.
#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include "app/frame/frame_test_fixture.h"
#include "app/settings/startup_run.h"
#include "app/settings/update_test_fixture.h"
#include "frame/startup/startup_bootstrap.h"
#include "frame/startup/startup_providers.h"
#include "settings/app_update_hooks.h"
#include "settings/app_update_providers.h"
#include "support/log_capture.h"

using namespace std::chrono_literals;
using tarvio::support::blockingWait;
using tarvio::test_panel::UpdateServer;

TEST(AppUpdateStartup, ASignedInStartLogsTheUpdateCheckAndItsResult) {
  tarvio::frame::test::FrameFixture frame;
  tarvio::settings::test::UpdateFixture updates;
  updates.server.setFile(UpdateServer::kStableManifest,
                         updates.installerManifest("300.9.0+1", "setup.exe"));
  updates.server.setFile(UpdateServer::kBetaManifest,
                         updates.installerManifest("300.8.0+1", "beta.exe"));
  {
    auto c = frame.makeContainer();
    ASSERT_TRUE(blockingWait(c->notifier(tarvio::frame::authProvider)
                                 .loginFromResolvedCredentials(frame.credentials())));
  }

  tarvio::frame::FrameHooks hooks;
  tarvio::settings::AppUpdateHooks::installInto(hooks);
  // The record of failed starts has its own tests; here it stays off the user's own database.
  hooks.onColdStart = []() -> QCoro::Task<void> { co_return; };
  hooks.onAppReady = []() -> QCoro::Task<void> { co_return; };
  auto repository =
      std::make_shared<tarvio::settings::AppUpdateRepository>(*frame.database, updates.options());
  auto c = std::make_unique<tarvio::support::state::ProviderContainer>(frame.overrides({
      tarvio::frame::frameHooksProvider.overrideWithValue(hooks),
      tarvio::settings::test::quickStartupLimits(),
      tarvio::settings::appUpdateRepositoryProvider.overrideWithValue(repository),
  }));
  tarvio::test::LogCapture log;
  blockingWait(tarvio::frame::StartupBootstrap::run(*c));
  const bool checked = frame.waitFor(
      [&] {
        const auto state = c->read(tarvio::settings::appUpdateProvider);
        return state.checkResult.has_value() && log.text().contains("Update check:");
      },
      5000);
  EXPECT_TRUE(checked) << log.text().toStdString();
  EXPECT_TRUE(log.text().contains("update_check | windows")) << log.text().toStdString();
  EXPECT_TRUE(log.text().contains("update available"));
  EXPECT_EQ(updates.server.requests(UpdateServer::kStableManifest).size(), 1u);
  // The catalogue warm-up and the other follow-ups end before their container does: a live
  // catalogue load that outlives it reads its gone repository.
  EXPECT_TRUE(frame.waitFor(
      [&] {
        return log.text().contains("content_cache_warm_done") && log.text().contains("user_sync") &&
               log.text().contains("offline_downloads_resume");
      },
      10000))
      << log.text().toStdString();
  frame.spin(300);
  c.reset();
  frame.spin(100);
}
