/*
 * Checks which category the live and movie lists open on after a restored start. restoredStart
 * plays an earlier run that fills the cache and the remembered categories, then returns a second
 * container over the same stored data with the session and the category lists in place. A test
 * then makes the panel fail where its row asks for it, applies the restore and compares the
 * selected category. The expected order is the remembered category if it is listed and yields
 * content, then one with cached content.
 */
#include "frame/startup/startup_browse_restore.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/frame/frame_test_fixture.h"
#include "frame/catalogue/live_providers.h"
#include "frame/catalogue/series_providers.h"
#include "frame/catalogue/vod_providers.h"
#include "frame/guide/epg_providers.h"
#include "frame/settings/app_preferences_provider.h"

using namespace std::chrono_literals;
using namespace tarvio;
using namespace tarvio::frame;
using catalogue::VodRepository;
using frame::test::FrameFixture;
using support::blockingWait;
using test_panel::PanelFault;

namespace {

// What an earlier run left on the device.
struct Earlier {
  // Ids of the categories whose channels or movies the earlier run fetched and thereby stored.
  std::vector<std::string> liveCached{};
  std::vector<std::string> moviesCached{};
  bool wholeMovieCatalogue = false;
  std::optional<std::string> live{};  // the remembered categories
  std::optional<std::string> movies{};
  std::optional<std::string> series{};
};

// A restored start over what `earlier` left: the session settled, the three category lists
// shown from the cache, nothing selected yet.
std::unique_ptr<support::state::ProviderContainer> restoredStart(FrameFixture& f,
                                                                 const Earlier& earlier) {
  {
    // The block ends this container before the second one is built, so the second start knows only
    // what was stored.
    auto run = f.makeContainer();
    EXPECT_TRUE(
        blockingWait(run->notifier(authProvider).loginFromResolvedCredentials(f.credentials())));
    auto live = run->read(liveRepositoryProvider);
    auto movies = run->read(vodRepositoryProvider);
    // The category lists have to be loaded from the panel here, or the second container would find
    // nothing to hydrate.
    blockingWait(run->notifier(liveCategoriesProvider).load());
    blockingWait(run->notifier(vodCategoriesProvider).load());
    blockingWait(run->notifier(seriesCategoriesProvider).load());
    for (const auto& id : earlier.liveCached) blockingWait(live->getStreamsForCategory(id));
    for (const auto& id : earlier.moviesCached) blockingWait(movies->getMoviesForCategory(id));
    if (earlier.wholeMovieCatalogue) blockingWait(movies->refreshAllCategoryCounts());
    auto& preferences = run->notifier(appPreferencesProvider);
    // The stored preferences must be in before the remembered categories are written over them.
    blockingWait(preferences.loaded());
    blockingWait(preferences.setLastLiveBrowse(earlier.live, {}));
    blockingWait(preferences.setLastVodMovieBrowse(earlier.movies, {}));
    blockingWait(preferences.setLastSeriesBrowse(earlier.series, {}));
    EXPECT_TRUE(FrameFixture::endAndSettle(run));  // before the next session starts
  }
  auto c = f.makeContainer();
  blockingWait(c->notifier(authProvider).bootstrap());
  blockingWait(c->notifier(appPreferencesProvider).loaded());
  FrameFixture::spin(200);  // the restored session's refresh has landed
  // Fills the lists from the cache without choosing a category, so a selection seen later comes
  // from the restore.
  blockingWait(c->notifier(liveCategoriesProvider).hydrateFromCache());
  blockingWait(c->notifier(vodCategoriesProvider).hydrateFromCache());
  blockingWait(c->notifier(seriesCategoriesProvider).hydrateFromCache());
  return c;
}

// Takes a zero-based index; at throws if the panel's catalogue has fewer categories.
std::string liveId(FrameFixture& f, std::size_t i) {
  return f.panel.catalogue().liveCategories().at(i).id;
}
std::string movieId(FrameFixture& f, std::size_t i) {
  return f.panel.catalogue().vodCategories().at(i).id;
}

// The channels whose guide the panel was asked for since the last clear.
std::set<std::string> guideAsked(FrameFixture& f) {
  std::set<std::string> ids;
  for (const auto& r : f.panel.requests("/player_api.php")) {
    const auto action = r.queryValue("action");
    if (action == "get_short_epg" || action == "get_simple_data_table") {
      ids.insert(r.queryValue("stream_id").value_or(""));
    }
  }
  return ids;
}

TEST(StartupBrowseRestoreTest, TheLiveListOpensOnTheRememberedCategoryElseOneWithCachedChannels) {
  struct Row {
    const char* name;
    // Index of the category whose channels are cached, or nothing for an empty cache.
    std::optional<std::size_t> cached;
    std::optional<std::string> remembered;  // "#n": the panel's n-th category
    bool channelsFail;
    std::size_t selected;
  };
  // In the first four rows category 1 is cached. The panel answers for "#2" in the first, so 2 is
  // selected; in the fourth it fails, 2 stays empty and the restore falls back to 1.
  const Row rows[] = {
      {"remembered and listed, asked of the panel", 1, "#2", false, 2},
      {"a list's own category is never restored", 1, "__favorites__", false, 1},
      {"remembered but gone", 1, "no-such", false, 1},
      {"remembered, but its list stays empty", 1, "#2", true, 1},
      {"nothing cached, nothing remembered: the first of the panel's", std::nullopt, std::nullopt,
       false, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh fixture for each row, so that no cache or preference carries over.
    FrameFixture f;
    Earlier earlier;
    if (row.cached) earlier.liveCached.push_back(liveId(f, *row.cached));
    earlier.live = row.remembered;
    if (row.remembered && row.remembered->starts_with('#')) {
      // "#2" loses its sign and becomes index 2, the third category of the panel.
      earlier.live = liveId(f, std::stoul(row.remembered->substr(1)));
    }
    auto c = restoredStart(f, earlier);
    if (row.channelsFail) {
      // Set after restoredStart, which needs the same path for its sign-in and lists. The last
      // argument limits the fault to the channel lists, so other actions still answer.
      f.panel.setFault("/player_api.php", PanelFault::withStatus(500), "get_live_streams");
    }
    // Forgets the requests of the set-up, so guideAsked sees those made by the restore.
    f.panel.clearRequests();

    blockingWait(StartupBrowseRestore::apply(*c));

    const auto& streams = c->read(liveStreamsProvider);
    EXPECT_EQ(streams.selectedCategoryId, liveId(f, row.selected));
    if (!row.channelsFail) {
      EXPECT_FALSE(streams.streams.empty());
      // The guide is asked for the visible channels and no others.
      std::set<std::string> visible;
      for (const auto& s : streams.streams) visible.insert(std::to_string(s.streamId));
      // The guide requests go out on their own after apply, so the test waits for the first one.
      EXPECT_TRUE(FrameFixture::waitFor([&] { return !guideAsked(f).empty(); }));
      for (const auto& id : guideAsked(f)) EXPECT_TRUE(visible.contains(id)) << id;
    }
    f.panel.clearFaults();
    EXPECT_TRUE(FrameFixture::endAndSettle(c));
  }
}

TEST(StartupBrowseRestoreTest, MoviesOpenOnTheRememberedCategoryElseTheFirstWithACachedMovie) {
  struct Row {
    const char* name;
    bool whole;                             // the whole movie catalogue stored
    std::optional<std::string> remembered;  // "#n": the panel's n-th category
    bool moviesFail;
    std::string selected;  // "#n", or a list's own id
  };
  const Row rows[] = {
      {"remembered and cached", true, "#1", false, "#1"},
      {"a list's own category is never restored", true, "__vod_favorites__", false,
       VodRepository::kAllId},
      {"remembered but gone: the all-movies category holds a movie", true, "gone", false,
       VodRepository::kAllId},
      // One stored category also fills the all-movies list, which comes first.
      {"remembered, nothing stored for it: the first with a cached movie", false, "#1", true,
       VodRepository::kAllId},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    FrameFixture f;
    // Turns "#n" into the panel's id and passes a fixed id such as the all-movies one through
    // unchanged.
    const auto resolve = [&](const std::string& id) {
      return id.starts_with('#') ? movieId(f, std::stoul(id.substr(1))) : id;
    };
    Earlier earlier;
    earlier.wholeMovieCatalogue = row.whole;
    // Stores movies of category 0 alone, so the remembered "#1" has nothing cached and depends on
    // the panel, which fails in that row.
    if (!row.whole) earlier.moviesCached.push_back(movieId(f, 0));
    if (row.remembered) earlier.movies = resolve(*row.remembered);
    auto c = restoredStart(f, earlier);
    if (row.moviesFail) {
      f.panel.setFault("/player_api.php", PanelFault::withStatus(500), "get_vod_streams");
    }

    blockingWait(StartupBrowseRestore::apply(*c));

    const auto& movies = c->read(vodMoviesProvider);
    EXPECT_EQ(movies.selectedCategoryId, resolve(row.selected));
    // The selected category must also show its movies, even in the row where the panel refuses to
    // list them.
    EXPECT_FALSE(movies.items.empty());
    f.panel.clearFaults();
    EXPECT_TRUE(FrameFixture::endAndSettle(c));
  }
}

TEST(StartupBrowseRestoreTest, NothingHappensWithoutASessionOrACategoryList) {
  // Two reasons to do nothing: first no session at all, then a session whose category lists are
  // empty.
  FrameFixture f;
  {
    auto c = f.makeContainer();
    blockingWait(StartupBrowseRestore::apply(*c));  // no session
    EXPECT_EQ(c->read(liveStreamsProvider).selectedCategoryId, std::nullopt);
  }
  auto c = f.makeContainer();
  ASSERT_TRUE(
      blockingWait(c->notifier(authProvider).loginFromResolvedCredentials(f.credentials())));
  // Empties the lists after the sign-in, so a missing list is the one thing that can hold the
  // restore back.
  c->notifier(liveCategoriesProvider).reset();
  c->notifier(vodCategoriesProvider).reset();
  c->notifier(seriesCategoriesProvider).reset();
  f.panel.clearRequests();
  blockingWait(StartupBrowseRestore::apply(*c));
  EXPECT_EQ(c->read(liveStreamsProvider).selectedCategoryId, std::nullopt);
  EXPECT_EQ(c->read(vodMoviesProvider).selectedCategoryId, std::nullopt);
  EXPECT_EQ(c->read(seriesListProvider).selectedCategoryId, std::nullopt);
  EXPECT_TRUE(FrameFixture::endAndSettle(c));
}

}  // namespace
