/*
 * Checks the object that stands between the screen and the sync service: it runs a sync or a pause
 * push for the current account, publishes the busy flag, last time, error and switch as state, and
 * asks for a reload of the sections a pull applied. Most tests build it by hand with a fixed
 * account and a reload callback that only records. The last one uses the program's providers,
 * where signing in and out binds and unbinds the account and a reload reaches the parental
 * configuration.
 */
#include "settings/user_sync_notifier.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include "app/frame/frame_test_fixture.h"
#include "app/settings/spin_until.h"
#include "app/settings/user_sync_fixture.h"
#include "frame/parental/parental_providers.h"
#include "frame/session/auth_providers.h"
#include "settings/user_sync_policy.h"
#include "settings/user_sync_providers.h"
#include "support/coro/blocking_wait.h"

namespace tarvio::settings::test {
namespace {

using namespace std::chrono_literals;
using support::blockingWait;

class UserSyncNotifierTest : public UserSyncFixture {
 protected:
  // An empty account stands for nobody signed in. The reload callback captures the fixture, so the
  // notifier must not outlive it.
  std::unique_ptr<UserSyncNotifier> makeNotifier(std::optional<std::int64_t> account = 1) {
    auto service = std::make_shared<UserSyncService>(helper, store, options());
    return std::make_unique<UserSyncNotifier>(
        service, store, [account] { return account; },
        [this](std::vector<std::string> sections) -> QCoro::Task<void> {
          reloaded.push_back(std::move(sections));
          co_return;
        });
  }
  // Holds one entry per reload, each with the sections that reload was asked for, so a doubled
  // reload would show as a second entry.
  std::vector<std::vector<std::string>> reloaded;
};

TEST_F(UserSyncNotifierTest, OneFullSyncAtATimeAndTheReloadOfWhatItApplied) {
  panel.seedSection("parental_settings", kStart - 5,
                    R"([{"account_id": 1, "enabled": 1, "pin_hash": "h"}])");
  auto notifier = makeNotifier();
  // The notifier reads the switch on its own after it is built, and that read writes the default
  // back. Waiting for the "0" keeps the late read from disturbing the busy states recorded below.
  ASSERT_TRUE(spinUntil([&] { return stored(UserSyncPolicy::kKey) == "0"; }));
  EXPECT_FALSE(notifier->state().autoSyncEnabled);

  std::vector<bool> busy;
  notifier->addListener([&] { busy.push_back(notifier->state().isSyncing); });
  // A QCoro task runs up to its first wait as soon as it is called, so the second call finds a
  // sync already under way. Both tasks must still finish, and together they make one pull.
  auto first = notifier->syncNow();
  auto second = notifier->syncNow();  // pressed again while the first runs
  blockingWait(std::move(second));
  blockingWait(std::move(first));
  EXPECT_EQ(pulls(), 1);
  // The first change a listener sees must already carry the busy flag, or a button could be
  // pressed again before it is disabled.
  EXPECT_EQ(busy.front(), true);
  EXPECT_FALSE(notifier->state().isSyncing);
  ASSERT_TRUE(notifier->state().lastSyncUtc);
  EXPECT_EQ(reloaded, (std::vector<std::vector<std::string>>{{"parental_settings"}}));

  // A failing sync keeps the time shown and clears the busy flag.
  const auto shown = notifier->state().lastSyncUtc;
  // Both addresses fail, so the outcome does not depend on which one is asked.
  for (int i = 0; i < 2; ++i) {
    panel.address(i).setFault(test_panel::OperatorPanel::kPullPath,
                              test_panel::PanelFault::withStatus(500));
  }
  // The failure does not reach the caller as an exception; it ends up in the state's error.
  blockingWait(notifier->syncNow());
  EXPECT_FALSE(notifier->state().isSyncing);
  EXPECT_EQ(notifier->state().lastSyncUtc, shown);
  EXPECT_TRUE(notifier->state().error);

  // The switch is stored; turning it on starts nothing.
  const int before = pulls() + pushes();
  blockingWait(notifier->setAutoSyncEnabled(true));
  EXPECT_TRUE(notifier->state().autoSyncEnabled);
  EXPECT_EQ(stored(UserSyncPolicy::kKey), "1");
  EXPECT_EQ(pulls() + pushes(), before);
}

TEST_F(UserSyncNotifierTest, NothingWithoutAnAccount) {
  auto notifier = makeNotifier(std::nullopt);
  blockingWait(notifier->syncNow());
  blockingWait(notifier->pushOnPause());
  EXPECT_EQ(pulls() + pushes(), 0);
  EXPECT_FALSE(notifier->state().isSyncing);
}

TEST_F(UserSyncNotifierTest, APausePushShowsItsTime) {
  blockingWait(UserSyncPolicy::setAutoSyncEnabled(store, true));
  auto notifier = makeNotifier();
  // Marking through the tracker starts no timer, so the single push counted below comes from the
  // pause.
  blockingWait(notifier->service()->tracker().markDirty("favorites"));
  blockingWait(notifier->pushOnPause());
  EXPECT_EQ(pushes(), 1);
  EXPECT_TRUE(notifier->state().lastSyncUtc);
}

// In the program's container: the session binds the account, a pulled parental row is read
// again by the parental configuration, and a sign-out unbinds.
TEST(UserSyncProviders, FollowTheSessionAndReloadTheParentalConfiguration) {
  frame::test::FrameFixture fixture;
  test_panel::OperatorPanel operatorPanel(panel::test::kAppKey, 1);
  operatorPanel.start();
  blockingWait(fixture.store->write("qor_device_token", "device-token"));
  auto c = std::make_unique<support::state::ProviderContainer>(
      fixture.overrides({userSyncOptionsProvider.overrideWithValue(UserSyncServiceOptions{
          .config = panel::PanelSyncConfig(panel::test::settingsFor(operatorPanel.baseUrls())),
          .timeouts = panel::test::quickTimeouts()})}));
  // Attached before the login, since the account must be bound by the session change itself.
  attachUserSync(*c);
  auto service = c->read(userSyncServiceProvider);
  EXPECT_FALSE(service->boundAccountId());

  ASSERT_TRUE(blockingWait(
      c->notifier(frame::authProvider).loginFromResolvedCredentials(fixture.credentials())));
  const auto accountId = frame::accountIdOf(c->read(frame::authProvider));
  ASSERT_TRUE(accountId);
  EXPECT_EQ(service->boundAccountId(), accountId);

  // The configuration is loaded as off before the sync. It can then turn on only by being read
  // again, not by a late first load.
  c->read(frame::parentalConfigProvider);
  blockingWait(c->notifier(frame::parentalConfigProvider).load());
  EXPECT_FALSE(c->read(frame::parentalConfigProvider).config.enabled);
  // The row carries another device's account number, 99. The configuration sees it only if the
  // pull stores it under the account signed in here.
  operatorPanel.seedSection("parental_settings", 1'700'000'000'000,
                            R"([{"account_id": 99, "enabled": 1, "pin_hash": "h",
                                "pin_salt": "s"}])");
  blockingWait(c->notifier(userSyncProvider).syncNow());
  EXPECT_TRUE(c->read(frame::parentalConfigProvider).config.enabled);

  blockingWait(c->notifier(frame::authProvider).logout());
  EXPECT_FALSE(service->boundAccountId());
  // Gives up the test's own share of the service, so that the container's end can release it.
  service.reset();
  EXPECT_TRUE(frame::test::FrameFixture::endAndSettle(c));
}

}  // namespace
}  // namespace tarvio::settings::test
