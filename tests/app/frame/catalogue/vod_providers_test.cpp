/*
 * Runs the movie providers against a test panel and a cache database that outlives a single
 * container. It covers paging, searching, answers that arrive too late, failed loads, account
 * switches, the continue and recently added lists, and the hand-over to playback. A typical test
 * signs in, selects a category through the notifier, and reads the resulting state; the tests
 * about overlap start a task, change something before awaiting it, and then check that the late
 * answer left no trace. Listeners record the states in between where the final one would not tell
 * enough.
 */
#include "frame/catalogue/vod_providers.h"

#include <gtest/gtest.h>

#include "app/frame/frame_test_fixture.h"
#include "frame/catalogue/catalogue_access.h"
#include "frame/common/state_error.h"

using namespace tarvio;
using namespace tarvio::frame;
using namespace std::chrono_literals;
using catalogue::VodRepository;
using data::VodCategory;
using data::VodStream;
using frame::test::FrameFixture;
using support::blockingWait;
using support::state::ProviderContainer;
using test_panel::PanelFault;

namespace {

// Three categories of 150 movies: 450 in the whole catalogue.
constexpr test_panel::CatalogueSize kLargeCatalogue{.vodCategories = 3, .moviesPerCategory = 150};

class VodProvidersTest : public ::testing::Test, public FrameFixture {
 protected:
  VodProvidersTest() : FrameFixture(kLargeCatalogue) {}

  std::unique_ptr<ProviderContainer> container() { return catalogueContainer(); }
  // The ASSERT leaves this helper but not the calling test, so after a failed sign-in the test
  // goes on and its later checks fail as well.
  void signIn(ProviderContainer& c, const std::string& user = panel::test::kUser,
              const std::string& password = panel::test::kPassword) {
    ASSERT_TRUE(signInAndSettle(c, credentialsOf(user, password), vodCategoriesProvider,
                                vodMoviesProvider));
  }
  // Reserved ids, which start with two underscores, serve as their own names; others get a
  // readable one, so "101" becomes "Movies 101".
  static VodCategory category(const std::string& id) {
    return {.categoryId = id, .categoryName = id.starts_with("__") ? id : "Movies " + id};
  }
  // Waits until the selection has finished, so the state can be read straight away. Tests about
  // overlapping work call the notifier directly instead.
  static void select(ProviderContainer& c, const std::string& id) {
    blockingWait(c.notifier(vodMoviesProvider).selectCategory(category(id)));
  }
  static void search(ProviderContainer& c, const std::string& query) {
    blockingWait(c.notifier(vodMoviesProvider).search(query));
  }
  // Removes the newest-numbered cached movies, leaving the counts as they were.
  void dropCachedMovies(int count) {
    auto db = blockingWait(database->database());
    // Taking the highest ids leaves the low-numbered movies that the searches look for. After
    // dropping 5, the cache holds 445 movies while the stored count still says 450, and that gap
    // makes the next page or search go back to the panel.
    db->execute(
        "DELETE FROM cache_vod_items WHERE stream_id IN "
        "(SELECT stream_id FROM cache_vod_items ORDER BY stream_id DESC LIMIT ?)",
        static_cast<std::int64_t>(count));
  }
  static bool allFrom(const std::vector<VodStream>& movies, const std::string& categoryId) {
    // An empty list passes too, so callers check the size as well.
    return std::ranges::all_of(movies,
                               [&](const VodStream& m) { return m.categoryId == categoryId; });
  }
};

TEST_F(VodProvidersTest, TheWholeCatalogueShowsInPagesOf200) {
  auto c = container();
  signIn(*c);
  // Clears what sign-in requested, so the count checked further down starts at the selection.
  panel.clearRequests();
  select(*c, VodRepository::kAllId);
  auto s = c->read(vodMoviesProvider);
  EXPECT_EQ(s.items.size(), 200u);
  EXPECT_EQ(s.filtered.size(), 200u);
  EXPECT_EQ(s.totalCount, 450);
  EXPECT_TRUE(s.hasMore);
  EXPECT_FALSE(s.isLoading);

  auto& movies = c->notifier(vodMoviesProvider);
  // The pages add up as 200, 400 and 450; the last one brings just 50 and turns hasMore off.
  blockingWait(movies.loadMore());
  s = c->read(vodMoviesProvider);
  EXPECT_EQ(s.items.size(), 400u);
  EXPECT_TRUE(s.hasMore);
  blockingWait(movies.loadMore());
  s = c->read(vodMoviesProvider);
  EXPECT_EQ(s.items.size(), 450u);
  EXPECT_EQ(s.totalCount, 450);
  EXPECT_FALSE(s.hasMore);
  EXPECT_FALSE(s.isLoadingMore);
  // The set drops repeated ids, so 450 distinct ones prove that the pages neither overlap nor
  // leave a gap.
  std::set<std::int64_t> ids;
  for (const auto& m : s.items) ids.insert(m.streamId);
  EXPECT_EQ(ids.size(), 450u);      // no page twice
  blockingWait(movies.loadMore());  // nothing more to load
  EXPECT_EQ(c->read(vodMoviesProvider).items.size(), 450u);
  EXPECT_EQ(asked("get_vod_streams"), 1);  // one whole-catalogue fetch fills every page

  // An ordinary category never pages, whatever its size.
  select(*c, "101");
  s = c->read(vodMoviesProvider);
  EXPECT_EQ(s.items.size(), 150u);
  EXPECT_TRUE(allFrom(s.items, "101"));
  EXPECT_FALSE(s.hasMore);
  blockingWait(movies.loadMore());
  EXPECT_EQ(c->read(vodMoviesProvider).items.size(), 150u);
}

TEST_F(VodProvidersTest, ACachedCatalogueShowsItsFirstPageAtOnceWithItsCount) {
  {
    // The inner scope destroys the first container, so the second can't take the list from
    // provider state and has to find it in the database.
    auto first = container();
    signIn(*first);
    select(*first, VodRepository::kAllId);
  }
  auto c = container();
  signIn(*c);
  // Listening starts after sign-in, which makes the first recorded state the first one caused by
  // the selection.
  std::vector<VodMoviesState> seen;
  auto sub = c->listen(vodMoviesProvider,
                       [&](const auto&, const VodMoviesState& s) { seen.push_back(s); });
  select(*c, VodRepository::kAllId);
  ASSERT_FALSE(seen.empty());
  EXPECT_FALSE(seen.front().isLoading);  // no loading step: the cache is shown at once
  EXPECT_EQ(seen.front().items.size(), 200u);
  EXPECT_EQ(seen.front().totalCount, 450);
  EXPECT_TRUE(seen.front().hasMore);
}

TEST_F(VodProvidersTest, SearchLooksWhereTheSelectionSays) {
  auto c = container();
  signIn(*c);
  auto repository = c->read(vodRepositoryProvider);
  ASSERT_TRUE(repository);
  select(*c, VodRepository::kAllId);  // fills the cache; the first 200 are loaded
  // Two movies in progress: one of the first page, one beyond it.
  const auto loaded = c->read(vodMoviesProvider).items;
  // Id 20450 is the last of the 450 movies, so it lies beyond the loaded 200. It can be resolved
  // because the selection above has already cached the whole catalogue.
  const auto late = blockingWait(repository->resolveCachedMovie(20001 + 449));
  ASSERT_TRUE(late);
  // Saved progress is what puts a movie in the continue list, so these two are all that a search
  // for "Movie" finds there.
  blockingWait(repository->saveWatchProgress(loaded.front(), 60, 3600));
  blockingWait(repository->saveWatchProgress(*late, 60, 3600));
  const std::string lateName = late->name;

  struct Case {
    const char* name;
    std::string categoryId;
    std::string query;
    std::size_t expected;  // filtered size
  };
  // The late movie is found in the whole catalogue although its page was never loaded, but not in
  // category 101, which it does not belong to. Movie 20002 is cached yet has no progress, so the
  // continue list gives 0 for it.
  const Case cases[] = {
      {"whole catalogue: every cached movie", VodRepository::kAllId, lateName, 1},
      {"ordinary category: its own movies", "101", lateName, 0},
      {"continue: the loaded list only", VodRepository::kContinueId, "Movie", 2},
      {"continue: a cached movie outside it", VodRepository::kContinueId, "Movie 20002", 0},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    select(*c, tc.categoryId);
    search(*c, tc.query);
    const auto s = c->read(vodMoviesProvider);
    EXPECT_EQ(s.filtered.size(), tc.expected);
    EXPECT_EQ(s.searchQuery, tc.query);
    EXPECT_FALSE(s.isLoading);
    EXPECT_FALSE(s.error.has_value());
  }

  // Blanks: every loaded movie, the query kept as typed.
  select(*c, VodRepository::kAllId);
  search(*c, "   ");
  const auto s = c->read(vodMoviesProvider);
  EXPECT_EQ(s.filtered, s.items);
  EXPECT_EQ(s.searchQuery, "   ");
}

TEST_F(VodProvidersTest, AnAnswerForAListNoLongerShownIsDropped) {
  auto c = container();
  signIn(*c);
  auto& movies = c->notifier(vodMoviesProvider);
  select(*c, VodRepository::kAllId);
  ASSERT_TRUE(c->read(vodMoviesProvider).hasMore);

  // A page on its way while another category is chosen joins nothing.
  auto page = movies.loadMore();
  select(*c, "102");
  blockingWait(std::move(page));
  spin(100);
  auto s = c->read(vodMoviesProvider);
  EXPECT_EQ(s.selectedCategoryId, "102");
  EXPECT_EQ(s.items.size(), 150u);
  EXPECT_TRUE(allFrom(s.items, "102"));
  EXPECT_FALSE(s.isLoadingMore);

  // A search on its way when the selection changes shows nothing of it.
  auto lookup = movies.search("Movie 20001");
  select(*c, "103");
  blockingWait(std::move(lookup));
  s = c->read(vodMoviesProvider);
  EXPECT_EQ(s.selectedCategoryId, "103");
  EXPECT_EQ(s.filtered.size(), 150u);
  EXPECT_TRUE(allFrom(s.filtered, "103"));

  // A first load that lands after the selection was cleared.
  panel.setFault("/player_api.php", PanelFault::delayed(300ms), "get_vod_streams");
  auto load = movies.selectCategory(category("999"));
  movies.clearSelection();
  blockingWait(std::move(load));
  EXPECT_EQ(c->read(vodMoviesProvider), VodMoviesState{});
}

TEST_F(VodProvidersTest, AFailedPageKeepsHasMoreAndTheNextScrollAsksAgain) {
  auto c = container();
  signIn(*c);
  auto& movies = c->notifier(vodMoviesProvider);
  select(*c, VodRepository::kAllId);
  ASSERT_EQ(c->read(vodMoviesProvider).items.size(), 200u);
  // Fewer movies cached than the counts promise: the next page asks for the whole catalogue.
  dropCachedMovies(5);
  panel.setFault("/player_api.php", PanelFault::withStatus(500), "get_vod_streams");
  blockingWait(movies.loadMore());
  auto s = c->read(vodMoviesProvider);
  // The failure is reported next to the 200 movies already shown; they are not replaced by it.
  EXPECT_EQ(s.items.size(), 200u);
  EXPECT_TRUE(s.hasMore);
  EXPECT_FALSE(s.isLoadingMore);
  EXPECT_TRUE(s.error.has_value());

  panel.clearFaults();
  // Reaching exactly 400 shows that the failed attempt did not move the paging position: the retry
  // brings the same second page, and 50 movies remain.
  blockingWait(movies.loadMore());
  s = c->read(vodMoviesProvider);
  EXPECT_EQ(s.items.size(), 400u);
  EXPECT_EQ(s.totalCount, 450);
  EXPECT_TRUE(s.hasMore);
}

TEST_F(VodProvidersTest, AnOlderSearchNeverReplacesANewerOne) {
  auto c = container();
  signIn(*c);
  auto& movies = c->notifier(vodMoviesProvider);
  select(*c, VodRepository::kAllId);
  // Each search first fetches the whole catalogue again; the older one's answer comes late.
  dropCachedMovies(5);
  // The delay applies to one request, so the older search waits 500 ms while the newer one is
  // answered normally and overtakes it.
  auto slow = PanelFault::delayed(500ms);
  slow.times = 1;
  panel.setFault("/player_api.php", slow, "get_vod_streams");
  // Taken before both searches, so an increase of 2 proves that each really fetched. If the older
  // one had been answered from the cache, the test would pass without any overlap.
  const int fetchesBefore = asked("get_vod_streams");
  std::vector<std::vector<VodStream>> shown;
  // Records each filtered list, because an older result that appeared briefly and was then
  // replaced would not show in the final state.
  auto sub = c->listen(vodMoviesProvider,
                       [&](const auto&, const VodMoviesState& s) { shown.push_back(s.filtered); });

  auto older = movies.search("Movie 20001");
  auto newer = movies.search("Movie 20002");
  blockingWait(std::move(newer));
  blockingWait(std::move(older));
  spin(100);
  EXPECT_EQ(asked("get_vod_streams"), fetchesBefore + 2);  // the older answer came last
  const auto s = c->read(vodMoviesProvider);
  EXPECT_EQ(s.searchQuery, "Movie 20002");
  ASSERT_EQ(s.filtered.size(), 1u);
  EXPECT_EQ(s.filtered[0].streamId, 20002);
  EXPECT_FALSE(s.isLoading);
  for (const auto& list : shown) {
    EXPECT_FALSE(list.size() == 1 && list[0].streamId == 20001) << "the older search showed";
  }
}

TEST_F(VodProvidersTest, AFailedFirstLoadShowsItsErrorWithoutTheAddress) {
  auto c = container();
  signIn(*c);
  // Set before the category is first selected, so there is no cached list to fall back on. The
  // selection stays on 101 even though its list is empty.
  panel.setFault("/player_api.php", PanelFault::withStatus(500), "get_vod_streams");
  select(*c, "101");
  const auto s = c->read(vodMoviesProvider);
  EXPECT_FALSE(s.isLoading);
  ASSERT_TRUE(s.error.has_value());
  // The message may reach the screen, so it must not contain the panel's host.
  EXPECT_EQ(s.error->find("127.0.0.1"), std::string::npos);
  EXPECT_TRUE(s.items.empty());
  EXPECT_EQ(s.selectedCategoryId, "101");
}

TEST_F(VodProvidersTest, AnAccountSwitchEmptiesTheMovieListAtOnce) {
  panel.addAccount({.username = "second", .password = "pass2"});
  auto c = container();
  signIn(*c);
  select(*c, "101");
  ASSERT_FALSE(c->read(vodMoviesProvider).items.empty());
  // Listening begins once category 101 is loaded, so the first recorded state belongs to the
  // account switch. It must already be empty; checking the final state alone would miss the first
  // account's movies lingering for a while.
  std::vector<VodMoviesState> seen;
  auto sub = c->listen(vodMoviesProvider,
                       [&](const auto&, const VodMoviesState& s) { seen.push_back(s); });
  signIn(*c, "second", "pass2");
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), VodMoviesState{});
  EXPECT_EQ(c->read(vodMoviesProvider), VodMoviesState{});
}

TEST_F(VodProvidersTest, ContinueWatchingKeepsAMovieNoLongerCached) {
  auto c = container();
  signIn(*c);
  auto repository = c->read(vodRepositoryProvider);
  // Both ids lie outside the generated catalogue, so the cache can't supply these movies and the
  // list has to rebuild them from the saved progress.
  VodStream gone{.name = "Gone Movie",
                 .streamId = 999'001,
                 .streamIcon = "http://img/gone.jpg",
                 .containerExtension = "mp4"};
  // Progress is saved for it in the same way, yet it is missing from the single-entry result.
  // Nothing but its name marks it as adult here.
  VodStream adult{.name = "XXX Night", .streamId = 999'002};
  blockingWait(repository->saveWatchProgress(gone, 120, 3600));
  blockingWait(repository->saveWatchProgress(adult, 120, 3600));
  const auto movies = blockingWait(c->future(continueWatchingMoviesProvider));
  ASSERT_EQ(movies.size(), 1u);
  EXPECT_EQ(movies[0].name, "Gone Movie");
  EXPECT_EQ(movies[0].streamId, 999'001);
  // The saved record had no category name; the list fills this one in.
  EXPECT_EQ(movies[0].categoryName, std::optional<std::string>("Continue"));
  EXPECT_EQ(movies[0].streamType, "movie");
  EXPECT_EQ(movies[0].containerExtension, "mp4");
  EXPECT_EQ(movies[0].streamIcon, "http://img/gone.jpg");
}

TEST_F(VodProvidersTest, RecentlyAddedLeavesOutTheFootballEventsRecordings) {
  // The dotted title is left out both alone and inside a longer name, while the spelling with
  // spaces stays. The added values fall by 100 from row to row, so the expected order is newest
  // first.
  const char* body = R"([
    {"num":1,"name":"X FIFA.World.Cup.2026 Y","stream_id":501,"category_id":"101","added":"1700000300"},
    {"num":2,"name":"FIFA.World.Cup.2026","stream_id":502,"category_id":"101","added":"1700000200"},
    {"num":3,"name":"Ordinary Film","stream_id":503,"category_id":"101","added":"1700000100"},
    {"num":4,"name":"FIFA World Cup 2026 review","stream_id":504,"category_id":"101","added":"1700000000"}
  ])";
  // Set before sign-in, so the generated catalogue can't be cached ahead of this answer.
  panel.setFault("/player_api.php", PanelFault::answer("application/json", body),
                 "get_vod_streams");
  auto c = container();
  signIn(*c);
  const auto movies = blockingWait(c->future(recentlyAddedMoviesProvider));
  std::vector<std::string> names;
  for (const auto& m : movies) names.push_back(m.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Ordinary Film", "FIFA World Cup 2026 review"}));
}

TEST_F(VodProvidersTest, DetailsNeedASessionAndTheHandOverFillsItsDefaults) {
  auto c = container();
  // Without a session the details throw, while the metadata resolves to an empty record marked as
  // original, so a caller must handle the two differently.
  EXPECT_THROW(blockingWait(c->future(vodInfoProvider(20001))), StateError);
  const auto empty = blockingWait(c->future(vodMetadataProvider(20001)));
  EXPECT_TRUE(empty.plot.empty());
  EXPECT_EQ(empty.source, data::MetadataSource::original);

  // Handing over a movie needs no session. Only the start position is given, so the checks below
  // pin the defaults of the other options.
  setVodPlaybackSession(*c, VodStream{.name = "A", .streamId = 7}, {.startPositionSecs = 30});
  auto session = c->read(vodPlaybackSessionProvider);
  ASSERT_TRUE(session);
  EXPECT_EQ(session->stream.streamId, 7);
  EXPECT_EQ(session->startPositionSecs, 30);
  EXPECT_TRUE(session->browsePlaylist.empty());
  EXPECT_EQ(session->browsePlaylistIndex, 0);
  EXPECT_FALSE(session->episode);
  EXPECT_FALSE(session->autoPlayNext);

  // The same container and id failed above; after sign-in they load, so the earlier error is not
  // kept.
  signIn(*c);
  const auto info = blockingWait(c->future(vodInfoProvider(20001)));
  EXPECT_EQ(info.movieData.streamId, 20001);
}

}  // namespace
