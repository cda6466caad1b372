/*
 * Checks what a reload of all catalogue lists and a cache drop ask of the panel, by counting its
 * logged requests by action. Each test signs in, lets the background refreshes run out, clears the
 * log and only then triggers the operation, so the counts belong to it alone. Containers made
 * within one test share the fixture's database and panel, so what one has cached is there for the
 * next.
 */
#include "frame/catalogue/frame_catalogue_reload_host.h"

#include <gtest/gtest.h>

#include "app/frame/frame_test_fixture.h"
#include "frame/catalogue/catalogue_access.h"
#include "frame/catalogue/live_providers.h"
#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"

using namespace tarvio;
using namespace tarvio::frame;
using frame::test::FrameFixture;
using support::blockingWait;
using support::state::ProviderContainer;

namespace {

class CatalogueReloadTest : public ::testing::Test, public FrameFixture {
 protected:
  std::unique_ptr<ProviderContainer> container() { return catalogueContainer(); }
  void signIn(ProviderContainer& c) {
    // Read before the sign-in so that the three category lists exist when the session arrives and
    // load because of it.
    c.read(liveCategoriesProvider);
    c.read(vodCategoriesProvider);
    c.read(seriesCategoriesProvider);
    ASSERT_TRUE(blockingWait(c.notifier(authProvider).loginFromResolvedCredentials(credentials())));
    ASSERT_TRUE(waitFor([&] {
      return !c.read(liveCategoriesProvider).categories.empty() &&
             !c.read(vodCategoriesProvider).categories.empty() &&
             !c.read(seriesCategoriesProvider).categories.empty();
    }));
    // Lets requests that follow the category loads reach the panel before a test clears its log.
    spin(200);
  }
  // Requests of the action; of one category when `category`, else of the whole catalogue.
  int asked(const std::string& action, bool category = false) const {
    int n = 0;
    for (const auto& r : panel.requests("/player_api.php")) {
      // Adds 1 for a request whose action matches and whose category_id is present exactly when
      // asked for. A get_vod_streams request for category 101 counts with the flag set, one for
      // the whole catalogue only without it.
      n += r.queryValue("action") == action && r.queryValue("category_id").has_value() == category;
    }
    return n;
  }
};

TEST_F(CatalogueReloadTest, TheReloadRefreshesOnlyTheListsThatAreOpen) {
  struct Case {
    const char* name;
    bool movieOpen;
    bool seriesOpen;
  };
  for (const Case tc :
       {Case{"no movie or series list open", false, false}, Case{"both open", true, true}}) {
    SCOPED_TRACE(tc.name);
    auto c = container();
    signIn(*c);
    // A live category is selected in both cases, so its list is expected to reload in both.
    blockingWait(c->notifier(liveStreamsProvider)
                     .selectCategory({.categoryId = "1", .categoryName = "Live 1"}));
    if (tc.movieOpen) {
      blockingWait(c->notifier(vodMoviesProvider)
                       .selectCategory({.categoryId = "101", .categoryName = "Movies 1"}));
    }
    if (tc.seriesOpen) {
      blockingWait(c->notifier(seriesListProvider)
                       .selectCategory({.categoryId = "201", .categoryName = "Series 1"}));
    }
    spin(200);  // the background refreshes behind the selections
    panel.clearRequests();
    blockingWait(reloadAllCatalogLists(*c));
    // The reload's task may end before the category requests are out, so the log is awaited as
    // well.
    ASSERT_TRUE(waitFor([&] { return asked("get_series_categories") == 1; }));
    // The checks want exact counts, so a second request arriving late must have time to be seen.
    spin(600);  // the forced category loads refresh the counts behind them
    EXPECT_EQ(asked("get_live_categories"), 1);
    EXPECT_EQ(asked("get_vod_categories"), 1);
    EXPECT_EQ(asked("get_series_categories"), 1);
    EXPECT_EQ(asked("get_live_streams", true), 1);
    // Only requests for one category count here; the count refreshes ask for whole catalogues and
    // would blur the result.
    EXPECT_EQ(asked("get_vod_streams", true), tc.movieOpen ? 1 : 0);
    EXPECT_EQ(asked("get_series", true), tc.seriesOpen ? 1 : 0);
  }
}

TEST_F(CatalogueReloadTest, ACacheDropForgetsTheCatalogueOnlyWhileSignedIn) {
  {
    // Fills the cache in the shared database, so the signed-out drop below has something it could
    // forget.
    auto first = container();
    signIn(*first);
    spin(500);
  }
  panel.clearRequests();
  // Signed out: nothing asked, nothing forgotten.
  auto out = container();
  blockingWait(dropAppCache(*out));
  EXPECT_TRUE(panel.requests().empty());

  auto c = container();
  signIn(*c);
  auto repository = c->read(vodRepositoryProvider);
  ASSERT_TRUE(repository);
  // Makes sure there are cached categories before the drop.
  EXPECT_FALSE(blockingWait(repository->getCategoriesFromCache()).empty());
  // Marked before the drop, to show that the user's own data outlives the panel's cached data.
  blockingWait(repository->toggleFavorite(data::VodStream{.name = "Kept", .streamId = 20001}));
  panel.clearRequests();
  blockingWait(dropAppCache(*c));
  // Everything comes from the panel again; the favourites stay.
  ASSERT_TRUE(waitFor([&] {
    return asked("get_live_categories") >= 1 && asked("get_vod_categories") >= 1 &&
           asked("get_series_categories") >= 1;
  }));
  ASSERT_TRUE(waitFor([&] { return !c->read(vodCategoriesProvider).categories.empty(); }));
  // The repository is read from the container again, so the check uses the one in force after the
  // drop.
  const auto favorites = blockingWait(c->read(vodRepositoryProvider)->getFavoriteMovies());
  ASSERT_EQ(favorites.size(), 1u);
  EXPECT_EQ(favorites[0].streamId, 20001);
  // Gives those requests time to finish while the container and the panel still exist.
  spin(600);  // the reload's count refreshes behind it
}

}  // namespace
