/*
 * Checks which live categories a start preloads and when the catalogue counts as stored on the
 * device. The fixture tests sign in against the test panel, let its backend probe finish and clear
 * the request log, then call ensureOnDevice and read the outcome from the log, the panel's
 * requests or the tables. Signing in has to come first, because isOnDevice answers false without a
 * session even when the tables are full.
 */
#include "frame/startup/startup_catalog_cache.h"

#include <gtest/gtest.h>

#include "app/frame/frame_test_fixture.h"
#include "data/local/vod_cache_dao.h"
#include "frame/backend/iptv_backend_providers.h"
#include "frame/catalogue/catalogue_access.h"
#include "support/log_capture.h"

using namespace tarvio;
using namespace tarvio::frame;
using namespace std::chrono_literals;
using frame::test::FrameFixture;
using support::blockingWait;
using support::state::ProviderContainer;
using test_panel::PanelFault;

namespace {

// The flag is off by default, so a test can pass a synthetic id that is recognisable by its id
// alone.
data::LiveCategory category(const std::string& id, bool isVirtual = false) {
  data::LiveCategory c;
  c.categoryId = id;
  c.categoryName = "Live " + id;
  c.isVirtual = isVirtual;
  return c;
}

TEST(StartupCatalogCachePreload, TheRememberedCategoryAloneOnlyWhenItMayBeRestoredAndIsListed) {
  const std::vector<data::LiveCategory> listed{category("__all_channels__", true),
                                               category("__catchup__", true),
                                               category("news"),
                                               category("sport"),
                                               category("film"),
                                               category("music")};
  const std::vector<std::string> firstThree{"news", "sport", "film"};
  struct Case {
    const char* name;
    std::optional<std::string> remembered;
    std::vector<std::string> preload;
  };
  // "music" is the fourth real category, outside the first three, so its row shows that a listed
  // memory replaces the default set and is not added to it. An id that is synthetic or unlisted
  // falls back to the first three.
  const Case cases[] = {
      {"nothing remembered", std::nullopt, firstThree},
      {"remembered and listed", "music", {"music"}},
      {"a list's own category", "__favorites__", firstThree},
      {"the all-channels category", "__all_channels__", firstThree},
      {"not this account's", "gone", firstThree},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StartupCatalogCache::liveCategoriesToPreload(listed, c.remembered), c.preload);
  }
  // Synthetic ids skipped even without their flag; fewer than three is fine.
  EXPECT_EQ(
      StartupCatalogCache::liveCategoriesToPreload(
          {category("__all_channels__"), category("__catchup__"), category("7")}, std::nullopt),
      std::vector<std::string>{"7"});
  EXPECT_TRUE(StartupCatalogCache::liveCategoriesToPreload({}, "7").empty());
}

class StartupCatalogCacheTest : public ::testing::Test, public FrameFixture {
 protected:
  StartupCatalogCacheTest()
      : c(std::make_unique<ProviderContainer>(overrides(
            {catalogueClientProfilesProvider.overrideWithValue(panel::test::quickProfiles())}))) {}

  void signIn() {
    ASSERT_TRUE(
        blockingWait(c->notifier(authProvider).loginFromResolvedCredentials(credentials())));
    // An idle selector may simply not have begun, so a probe time is required as well; otherwise
    // probe requests could arrive after the log is cleared.
    ASSERT_TRUE(waitFor(
        [&] {
          auto* selector = c->read(backendSelectorServiceProvider);
          return !selector->isProbing() && selector->lastProbeAt().has_value();
        },
        5000));
    panel.clearRequests();
  }
  bool onDevice() { return blockingWait(StartupCatalogCache::isOnDevice(*c)); }

  std::unique_ptr<ProviderContainer> c;
};

TEST_F(StartupCatalogCacheTest, AFirstStartStoresTheCatalogueOnceAndOnlyASessionSeesIt) {
  EXPECT_FALSE(onDevice());  // no session
  signIn();
  // A session alone is not enough: nothing has been stored for the account yet.
  EXPECT_FALSE(onDevice());

  tarvio::test::LogCapture log("StartupCatalogCache");
  blockingWait(StartupCatalogCache::ensureOnDevice(*c));
  EXPECT_TRUE(log.text().contains("catalog_persisted ")) << log.text().toStdString();
  EXPECT_GE(asked("get_live_streams"), 1);
  EXPECT_GE(asked("get_vod_streams"), 1);
  EXPECT_GE(asked("get_series"), 1);
  EXPECT_TRUE(onDevice());

  // Stored: a second start asks nothing (once the restored lists' refreshes behind them ended).
  spin(500);
  // Drops the requests of the first store and its refreshes, which would otherwise fail the
  // emptiness check below.
  panel.clearRequests();
  blockingWait(StartupCatalogCache::ensureOnDevice(*c));
  EXPECT_TRUE(panel.requests("/player_api.php").empty());

  // The tables still hold the catalogue, but without a session it is not this user's.
  blockingWait(c->notifier(authProvider).logout());
  EXPECT_FALSE(onDevice());
  EXPECT_TRUE(endAndSettle(c));
}

TEST_F(StartupCatalogCacheTest, ASlowPanelEndsTheStoreWithALogLineAndNoError) {
  signIn();
  panel.setFault("/player_api.php", PanelFault::delayed(900ms), "get_live_streams");
  tarvio::test::LogCapture log("StartupCatalogCache");
  // The live list needs 900 ms but the store may wait only 200 ms. The call still returns
  // normally, so the log line is the sign of the time-out.
  blockingWait(StartupCatalogCache::ensureOnDevice(*c, 200ms));
  EXPECT_TRUE(log.text().contains("catalog_persist timeout ")) << log.text().toStdString();
  EXPECT_FALSE(log.text().contains(QString::fromStdString(panel::test::kPassword)));
  // The time-out ends the wait and not the fetch: the answer due at 900 ms arrives within this
  // spin, and the catalogue then counts as stored.
  spin(1200);  // the slow answer lands and is stored before the test ends
  EXPECT_TRUE(onDevice());
}

// A fetch the time-out left behind ends with the session's container: the container's end
// stops its request, nothing freed is touched, and no answer lands in the tables afterwards.
TEST_F(StartupCatalogCacheTest, AFetchLeftBehindByItsTimeoutEndsWithItsContainer) {
  signIn();
  // Taken while the session exists, because the table is queried by account after the container
  // has ended.
  const auto account = accountIdOf(c->read(authProvider));
  ASSERT_TRUE(account);
  panel.setFault("/player_api.php", PanelFault::delayed(5s), "get_vod_streams");
  blockingWait(StartupCatalogCache::ensureOnDevice(*c, 100ms));
  // The limit of 4 s is below the 5 s delay, so settling in time proves that the request was
  // stopped and not merely answered.
  ASSERT_TRUE(endAndSettle(c, 4000));  // well before the slow answer
  EXPECT_EQ(blockingWait(data::VodCacheDao(*database).getIndexedStreamCount(*account)), 0);
}

}  // namespace
