/*
 * Drives the start-up hooks the way an application would, but against a container whose repository
 * comes from the test fixture. The load hook runs first and its boolean result tells whether a
 * check should follow. The check hook then works on the same container, so its result can be read
 * back from the shared update state.
 */
#include "settings/app_update_hooks.h"

#include <memory>

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include "app/settings/update_test_fixture.h"
#include "data/local/update_settings_dao.h"
#include "settings/app_update_providers.h"
#include "support/log_capture.h"
#include "support/state/provider_container.h"

using tarvio::settings::AppUpdateHooks;
using tarvio::settings::appUpdateProvider;
using tarvio::settings::appUpdateRepositoryProvider;
using tarvio::settings::test::UpdateFixture;
using tarvio::support::blockingWait;
using tarvio::test_panel::UpdateServer;

TEST(AppUpdateHooks, TheStartUpLoadsAndChecksThroughTheRunningUpdateState) {
  tarvio::frame::FrameHooks hooks;
  AppUpdateHooks::installInto(hooks);
  ASSERT_TRUE(hooks.onColdStart && hooks.onAppReady && hooks.loadAppUpdates &&
              hooks.checkForUpdate);

  UpdateFixture f;
  f.server.setFile(UpdateServer::kStableManifest, f.installerManifest("300.9.0+1", "setup.exe"));
  f.server.setFile(UpdateServer::kBetaManifest, f.installerManifest("300.8.0+1", "beta.exe"));
  tarvio::support::state::ProviderContainer container(
      {appUpdateRepositoryProvider.overrideWithValue(f.repository())});

  EXPECT_TRUE(blockingWait(hooks.loadAppUpdates(container)));
  EXPECT_TRUE(container.read(appUpdateProvider).isLoaded);
  // Capturing begins after the load, so the last line judged below comes from the check.
  tarvio::test::LogCapture log("AppUpdate");
  blockingWait(hooks.checkForUpdate(container));
  const auto state = container.read(appUpdateProvider);
  ASSERT_TRUE(state.checkResult);
  EXPECT_TRUE(state.checkResult->manifest);
  ASSERT_FALSE(log.lines().empty());
  EXPECT_NE(log.lines().back().find("update available"), std::string::npos) << log.lines().back();

  tarvio::data::UpdateSettingsDao dao(*f.database);
  // The setting changes in the database behind the provider's back, so the second load must read
  // storage again instead of answering from the state already loaded.
  blockingWait(dao.saveSettings(tarvio::data::UpdateSettings{}.copyWith(false)));
  EXPECT_FALSE(blockingWait(hooks.loadAppUpdates(container)));  // automatic checks are off
}
