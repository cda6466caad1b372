/*
 * Checks that the content count loads run once, a set delay after a sign-in, and not at all when
 * the user signs out first. The fixture shortens the delay to 150 ms and registers three loads
 * that note their names in the order they run. The tests then sign in through the auth provider
 * and let real time pass on both sides of the delay.
 */
#include "frame/startup/content_counts_preload.h"

#include <gtest/gtest.h>

#include "app/frame/frame_test_fixture.h"
#include "frame/startup/startup_providers.h"

using namespace tarvio;
using namespace tarvio::frame;
using namespace std::chrono_literals;
using frame::test::FrameFixture;
using support::blockingWait;

namespace {

class ContentCountsPreloadTest : public ::testing::Test, public FrameFixture {
 protected:
  std::unique_ptr<support::state::ProviderContainer> container() {
    auto c = std::make_unique<support::state::ProviderContainer>(
        overrides({contentCountsPreloadDelayProvider.overrideWithValue(150ms)}));
    std::vector<ContentCountsPreload::Load> loads;
    for (const char* name : {"live", "movies", "series"}) {
      loads.push_back([this, name](support::state::ProviderContainer&) -> QCoro::Task<void> {
        loaded.push_back(name);
        co_return;
      });
    }
    // The loads are set before the preload is first read, and that read creates it before the
    // sign-in it has to notice.
    c->notifier(contentCountsLoadsProvider).set(loads);
    c->read(contentCountsPreloadProvider);
    return c;
  }
  std::vector<std::string> loaded;
};

TEST_F(ContentCountsPreloadTest, LoadsOnceAfterASignInAndNotAfterABackgroundRefresh) {
  {
    auto first = container();
    ASSERT_TRUE(
        blockingWait(first->notifier(authProvider).loginFromResolvedCredentials(credentials())));
    spin(50);
    EXPECT_TRUE(loaded.empty());  // not before the delay
    spin(400);
    EXPECT_EQ(loaded, (std::vector<std::string>{"live", "movies", "series"}));
  }
  loaded.clear();
  auto c = container();
  blockingWait(c->notifier(authProvider).bootstrap());  // stored session, then the panel's answer
  ASSERT_TRUE(waitFor([&] { return !panel.requests().empty(); }));
  // Four times the delay, so a second run set off by the panel's answer would show as six names
  // instead of three.
  spin(600);
  EXPECT_EQ(loaded.size(), 3u);
  EXPECT_EQ(c->read(contentCountsPreloadProvider)->runs(), 1);
}

TEST_F(ContentCountsPreloadTest, ASignOutWithinTheDelayCancelsIt) {
  auto c = container();
  auto& auth = c->notifier(authProvider);
  ASSERT_TRUE(blockingWait(auth.loginFromResolvedCredentials(credentials())));
  blockingWait(auth.logout());
  // Well past the 150 ms at which the loads would have run.
  spin(500);
  EXPECT_TRUE(loaded.empty());
  EXPECT_EQ(c->read(contentCountsPreloadProvider)->runs(), 0);
}

}  // namespace
