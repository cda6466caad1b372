/*
 * Checks that the home genre rows fill from cached series a short wait after sign-in and empty
 * when the session ends or passes to another account. One container fills the cache and a second
 * one starts afresh and finds it; a load begun for one account must not show under the next.
 */
#include "frame/home/home_genre_browse_notifier.h"

#include <gtest/gtest.h>

#include "app/frame/frame_test_fixture.h"
#include "frame/catalogue/catalogue_access.h"
#include "frame/catalogue/series_providers.h"
#include "frame/home/home_trending_providers.h"

using namespace tarvio;
using namespace tarvio::frame;
using namespace std::chrono_literals;
using frame::test::FrameFixture;
using support::blockingWait;
using support::state::ProviderContainer;

namespace {

class HomeGenreBrowseTest : public ::testing::Test, public FrameFixture {
 protected:
  std::unique_ptr<ProviderContainer> container() {
    // The waits below depend on these 300 ms: 50 ms is well inside the delay, 400 and 800 ms are
    // past it.
    return catalogueContainer({homeGenreBrowseDelayProvider.overrideWithValue(300ms)});
  }
  LoginCredentials login(const std::string& user, const std::string& password) const {
    return credentialsOf(user, password);
  }
  static data::HomeGenreBrowseData rows(ProviderContainer& c) {
    return c.read(homeGenreBrowseProvider).value().value_or(data::HomeGenreBrowseData{});
  }
};

TEST_F(HomeGenreBrowseTest, TheRowsFillAMomentAfterSignInAndEmptyOnEverySessionChange) {
  panel.addAccount({.username = "second", .password = "pass2"});
  {
    // A first run caches the series catalogue, whose genres make the rows.
    auto first = container();
    ASSERT_TRUE(
        blockingWait(first->notifier(authProvider).loginFromResolvedCredentials(credentials())));
    auto series = first->read(seriesRepositoryProvider);
    ASSERT_FALSE(
        blockingWait(series->getSeriesForCategory(catalogue::SeriesRepository::kAllId)).empty());
    spin(400);
  }
  auto c = container();
  // Read before the sign-in, so that the rows' notifier is already there when the session changes.
  c->read(homeGenreBrowseProvider);
  ASSERT_TRUE(blockingWait(c->notifier(authProvider).loginFromResolvedCredentials(credentials())));
  spin(50);
  EXPECT_TRUE(rows(*c).isEmpty());  // not before the wait
  ASSERT_TRUE(waitFor([&] { return !rows(*c).isEmpty(); }, 3000));

  // Signing out empties them at once.
  blockingWait(c->notifier(authProvider).logout());
  EXPECT_TRUE(rows(*c).isEmpty());

  // A's load still waiting when B signs in never shows under B.
  ASSERT_TRUE(blockingWait(c->notifier(authProvider).loginFromResolvedCredentials(credentials())));
  // The second sign-in follows without a pause, meant to land while the first account's 300 ms are
  // still running.
  ASSERT_TRUE(blockingWait(
      c->notifier(authProvider).loginFromResolvedCredentials(login("second", "pass2"))));
  EXPECT_TRUE(rows(*c).isEmpty());
  bool shownUnderB = false;
  // A listener also catches rows that show briefly and vanish before the last check.
  auto sub = c->listen(homeGenreBrowseProvider, [&](const auto&, const auto& next) {
    shownUnderB = shownUnderB || (next.value() && !next.value()->isEmpty());
  });
  spin(800);
  EXPECT_FALSE(shownUnderB);
  EXPECT_TRUE(rows(*c).isEmpty());  // B has nothing cached
}

}  // namespace
