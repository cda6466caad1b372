/*
 * Exercises movie repositories against a loopback panel and a real cache database: paging, count
 * refreshes, details, genre prefetch, poster filling and search. Tests either let a repository
 * fetch the panel's catalogue or write rows straight through the cache object, then compare the
 * repository's answers with the cache's or with fixed values. Panel request counts show when
 * stored data was used, and faults show what survives a failure. A derived fixture enlarges the
 * catalogue so that the search index has to be read in several pages.
 */
#include "catalogue/vod_repository.h"

#include <chrono>
#include <memory>

#include <gtest/gtest.h>

#include "catalogue/catalogue_search_index.h"
#include "data/local/vod_cache_dao.h"
#include "repository_fixture.h"

namespace tarvio::catalogue::test {
namespace {

using data::VodStream;
using namespace std::chrono_literals;

class VodRepositoryTest : public RepositoryTest {
 protected:
  // The size is a parameter so that a derived fixture can ask for a larger catalogue. By default 3
  // x 100 movies fill one page of 200 and leave 100 for a second.
  explicit VodRepositoryTest(test_panel::CatalogueSize size = {.vodCategories = 3,
                                                               .moviesPerCategory = 100})
      : RepositoryTest(size) {}

  std::unique_ptr<VodRepository> repository(bool sortByName = false) {
    // One copy of the credentials feeds both the repository and its playback addresses, so the two
    // cannot name different servers or users.
    const auto c = credentials();
    return std::make_unique<VodRepository>(account, c,
                                           data::PlaybackUrls(c.serverUrl, c.username, c.password),
                                           sortByName, database, profiles, clock);
  }

  // Read each time repository() is called, so a derived constructor can change the limits before
  // the first repository is built.
  panel::HttpClientProfiles profiles = quickProfiles();

  data::VodCacheDao cache{database, clock};
};

TEST_F(VodRepositoryTest, AnEmptyIndexIsFilledByOneWholeCatalogueFetch) {
  auto repo = repository();
  const auto first = run(repo->getMoviesPage(VodRepository::kAllId, std::nullopt));
  EXPECT_EQ(sent("get_vod_streams", std::nullopt, true), 1);
  EXPECT_EQ(sent("get_vod_streams"), 1);
  EXPECT_EQ(first.movies.size(), 200U);
  EXPECT_EQ(first.totalCount, 300);
  EXPECT_TRUE(first.hasMore);
  // Offset 200 leaves 100 of the 300 movies, and 200 + 100 reaches the total, so nothing more is
  // announced.
  const auto second = run(repo->getMoviesPage(VodRepository::kAllId, std::nullopt, 200));
  EXPECT_EQ(second.movies.size(), 100U);
  EXPECT_FALSE(second.hasMore);
  EXPECT_EQ(sent("get_vod_streams"), 1);

  // The recently added list stops at 50 entries, so offset 40 leaves 10 even though 300 movies are
  // stored.
  const auto recent = run(repo->getMoviesPage(VodRepository::kRecentlyAddedId, std::nullopt, 40));
  EXPECT_EQ(recent.movies.size(), 10U);
  const auto categories = run(repo->getCategories());
  // Four built-in entries come before the panel's three categories, which puts the first panel
  // category, with its 100 movies, at index 4.
  ASSERT_EQ(categories.size(), 7U);
  EXPECT_EQ(categories[0].categoryName, "ALL");
  EXPECT_EQ(categories[0].itemCount, 300);
  EXPECT_EQ(categories[1].categoryName, "🆕 Recent adăugate");
  EXPECT_EQ(categories[1].itemCount, 50);
  EXPECT_EQ(categories[4].itemCount, 100);
}

TEST_F(VodRepositoryTest, AFailedCountRefreshLeavesTheIndex) {
  auto repo = repository();
  run(repo->refreshAllCategoryCounts());
  panel.setFault("/player_api.php", test_panel::PanelFault::withStatus(500), "get_vod_streams");
  EXPECT_THROW(run(repo->refreshAllCategoryCounts()), data::XtreamApiException);
  // Read through the cache, not the repository: the rows of the first refresh must still be there.
  // Clearing them before the failed fetch would leave 0.
  EXPECT_EQ(run(cache.getIndexedStreamCount(account)), 300);
}

TEST_F(VodRepositoryTest, DetailsFallBackToStaleAndRefetchUnreadable) {
  auto repo = repository();
  const auto id = panel.catalogue().movies().front().streamId;
  const auto fetched = run(repo->getVodInfo(id));
  // The second call returns the same details without a second request, as the count below shows.
  EXPECT_EQ(run(repo->getVodInfo(id)), fetched);
  EXPECT_EQ(sent("get_vod_info"), 1);

  // One millisecond over 24 hours, which makes the stored details stale but leaves them readable.
  clock.advance(86'400'001);
  panel.setFault("/player_api.php", test_panel::PanelFault::withStatus(500), "get_vod_info");
  EXPECT_EQ(run(repo->getVodInfo(id)), fetched) << "stale details when the panel fails";
  // Nothing is stored for this id, so there is no stale copy to fall back on and the panel's error
  // reaches the caller.
  EXPECT_THROW(run(repo->getVodInfo(id + 1)), data::XtreamApiException);

  // Stored details that do not read are a miss, fetched again; the panel error passes.
  run(cache.saveVodInfo(account, id, R"({"info":{"name":["not","text"]}})"));
  EXPECT_THROW(run(repo->getVodInfo(id)), data::XtreamApiException);
  // With the fault gone the unreadable row is replaced from the panel; clearing the requests too
  // makes the count below cover this call alone.
  panel.clearFaults();
  panel.clearRequests();
  EXPECT_EQ(run(repo->getVodInfo(id)), fetched);
  EXPECT_EQ(sent("get_vod_info"), 1);
}

TEST_F(VodRepositoryTest, PrefetchRunsBatchesOfEightWithPauses) {
  // Seventeen movies split into batches of 8, 8 and 1, the smallest last batch that still shows a
  // third round.
  test_panel::TestPanel small({.vodCategories = 1, .moviesPerCategory = 17});
  small.addAccount({.username = kUser, .password = kPassword});
  small.start();
  // Built by hand because repository() would point at the fixture's own panel. Account row and
  // database are still the fixture's.
  VodRepository repo(account, {small.baseUrl(), kUser, kPassword},
                     data::PlaybackUrls(small.baseUrl(), kUser, kPassword), false, database,
                     quickProfiles(), clock);
  // The prefetch chooses its movies from the stored index, so that has to be filled first. Its
  // requests are then cleared so that only detail requests are counted.
  run(repo.refreshAllCategoryCounts());
  small.clearRequests();
  // Measured on the real steady clock, since the fixture's manual clock never moves by itself.
  // Three batches have two gaps between them, so 120 ms allows 60 ms for each.
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(run(repo.prefetchMovieGenresForHomeBrowse(20)), 17);
  EXPECT_GE(std::chrono::steady_clock::now() - started, 120ms);
  EXPECT_EQ(small.requests("/player_api.php").size(), 17U);
  // An upper bound, not an equality: how many requests of a batch really overlap depends on the
  // machine's timing.
  EXPECT_LE(small.maxConcurrent("/player_api.php"), 8);
  EXPECT_EQ(run(repo.prefetchMovieGenresForHomeBrowse(20)), 0) << "stored details are skipped";
}

TEST_F(VodRepositoryTest, TopItemsPostersAndTitles) {
  VodStream withPoster;
  withPoster.streamId = 1;
  withPoster.name = "Film";
  withPoster.streamIcon = "http://img.test/film.jpg";
  withPoster.categoryId = "7";
  // Copying keeps the poster and category, so the three rows differ only in id and name.
  VodStream longer = withPoster;
  longer.streamId = 2;
  longer.name = "Other Extended Edition";
  VodStream shorter = withPoster;
  shorter.streamId = 3;
  shorter.name = "Other Ext";
  run(cache.saveStreams(account, "7", {withPoster, longer, shorter}));
  auto repo = repository();

  // Id 1 is stored, so its stored name replaces "x". Id 99 is not, so it keeps the name given with
  // it, and its second mention is dropped as a duplicate.
  const auto top = run(repo->resolveTopMovieItems({{.streamId = 1, .name = "x"},
                                                   {.streamId = 99, .name = "Gone"},
                                                   {.streamId = 99, .name = "Again"}}));
  ASSERT_EQ(top.size(), 2U);
  EXPECT_EQ(top[0].name, "Film");
  EXPECT_EQ(top[1].name, "Gone");
  EXPECT_EQ(top[1].containerExtension, "mp4");

  VodStream bare;
  bare.streamId = 50;
  bare.name = "Film (2019)";
  VodStream other;
  other.streamId = 51;
  other.name = "Other";
  const auto filled = run(repo->enrichMoviesWithPosters({bare, other}));
  // "Film (2019)" matches the stored "Film" once the year is removed. The result carries the
  // stored id 1 instead of 50, so more than the poster is taken over.
  EXPECT_EQ(filled[0].streamId, 1);
  EXPECT_EQ(filled[1].streamId, 2) << "the longer related name wins";
  // Outer blanks and the year in brackets go, the letters become lower case and the diacritic is
  // folded.
  EXPECT_EQ(VodRepository::normalizedTitle("  Ăla (2019) "), "ala");
}

TEST_F(VodRepositoryTest, PosterFillBorrowsFromTheRightNamesake) {
  const auto stored = [](std::int64_t id, const char* name, const char* poster) {
    VodStream m;
    m.streamId = id;
    m.name = name;
    m.streamIcon = poster;
    m.categoryId = "7";
    return m;
  };
  // Each row serves a case below. Row 5 has no poster on purpose, and rows 7 and 8 become equal
  // once case is ignored.
  run(cache.saveStreams(
      account, "7",
      {stored(1, "Ştefan cel Mare", "http://img.test/1.jpg"),
       stored(2, "Film Extended Edition", "http://img.test/2.jpg"),
       stored(3, "Film Ext", "http://img.test/3.jpg"),
       stored(4, "Night (2001)", "http://img.test/4.jpg"), stored(5, "Dawn", ""),
       stored(6, "Dawn Rising", "http://img.test/6.jpg"),
       stored(7, "Twin", "http://img.test/7.jpg"), stored(8, "twin", "http://img.test/8.jpg"),
       stored(60, "Known", "http://img.test/60.jpg")}));
  // When no stored row fits, filledId is the shown movie's own id and poster stays as it was.
  struct Case {
    const char* name;
    VodStream shown;
    std::int64_t filledId;
    const char* poster;
  };
  // Two cases set rules against each other. "Dawn" equals row 5, but that has no poster, so the
  // related "Dawn Rising" lends its own. Movie 60 is titled "Night", which would suit row 4, yet
  // the row with its own id comes first.
  const Case cases[] = {
      {"case, diacritics and a year", stored(100, "STEFAN CEL MARE (1975)", ""), 1,
       "http://img.test/1.jpg"},
      {"the longest related title", stored(101, "Film", ""), 2, "http://img.test/2.jpg"},
      {"a stored title that starts it", stored(102, "Night Watch", ""), 4, "http://img.test/4.jpg"},
      {"a namesake without a poster is passed over", stored(103, "Dawn", ""), 6,
       "http://img.test/6.jpg"},
      {"equal titles: the first by name", stored(104, "TWIN", ""), 7, "http://img.test/7.jpg"},
      {"the stored row of the same id first", stored(60, "Night", ""), 60,
       "http://img.test/60.jpg"},
      {"nothing alike", stored(105, "Nothing Alike", ""), 105, ""},
      {"a blank title", stored(106, "   ", ""), 106, ""},
      {"an own poster stays", stored(107, "Film", "http://img.test/own.jpg"), 107,
       "http://img.test/own.jpg"},
  };
  std::vector<VodStream> shown;
  // All cases go through in one call, so results are matched to cases by position and the size
  // must be asserted before indexing.
  for (const auto& c : cases) shown.push_back(c.shown);
  auto repo = repository();
  const auto filled = run(repo->enrichMoviesWithPosters(shown));
  ASSERT_EQ(filled.size(), std::size(cases));
  for (std::size_t i = 0; i < filled.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(filled[i].streamId, cases[i].filledId);
    EXPECT_EQ(filled[i].streamIcon, cases[i].poster);
  }
}

// Keeps the order of the list, because the searches are compared by order as well as by content.
std::vector<std::int64_t> movieIds(const std::vector<VodStream>& movies) {
  std::vector<std::int64_t> out;
  for (const auto& m : movies) out.push_back(m.streamId);
  return out;
}

TEST_F(VodRepositoryTest, SearchAnswersAsTheCacheDoes) {
  const SearchIds viaRepository = [&](bool byName, const std::string& query,
                                      const std::optional<std::string>& category) {
    // The sort order is fixed when a repository is built, so each search builds one; the index it
    // uses is shared through the process.
    return movieIds(run(repository(byName)->searchMovies(query, category)));
  };
  const SearchIds viaCache = [&](bool byName, const std::string& query,
                                 const std::optional<std::string>& category) {
    const auto order = byName ? data::VodOrder::byName : data::VodOrder::byAdded;
    return movieIds(run(cache.searchStreams(account, query, category, order)));
  };
  const auto check = [&](const char* when) {
    // The queries vary case, diacritics and blanks, and include one with no match. Category 102 is
    // where the planted twins go.
    expectSameSearches(when, {"m", "movie 2", "MOVIE 201", "Twin", "ţwin", "nothing", "  "}, "102",
                       viaRepository, viaCache);
  };
  auto repo = repository();
  run(repo->refreshAllCategoryCounts());
  check("after the whole fetch");
  // Equal names and times: the order among them must agree too.
  auto twin = R"([{"name":"Twin","stream_id":9001,"category_id":"102","added":"5"},)"
              R"({"name":"twin","stream_id":9002,"category_id":"102","added":"5"},)"
              R"({"name":"Twin","stream_id":9003,"category_id":"102","added":"5"}])";
  panel.setFault("/player_api.php", test_panel::PanelFault::answer("application/json", twin),
                 "get_vod_streams");
  run(repo->getMoviesForCategory("102", std::nullopt, true));
  check("after a category fetch");
  // The fault is still set, so this whole-catalogue request is answered with the three twins as
  // well, unlike the refresh after clearFaults().
  run(repo->refreshAllCategoryCounts());
  check("after a refresh");
  panel.clearFaults();
  CatalogueSearchIndex::instance().dropAccount(account);
  run(repo->refreshAllCategoryCounts());
  check("after a drop");
}

// More movies than the search index reads in one turn: its rows come a page at a time.
class LargeVodRepositoryTest : public VodRepositoryTest {
 protected:
  // One full page of index rows plus 100, so a second, partly filled page is needed. Half goes to
  // each of two categories, so the number must be even for the total to match.
  static constexpr int kMovies = CatalogueItemRepository<VodListTraits>::kSearchRowsPage + 100;
  LargeVodRepositoryTest()
      : VodRepositoryTest({.vodCategories = 2, .moviesPerCategory = kMovies / 2}) {
    // The whole catalogue's answer is large: a loaded machine needs more than the usual limit.
    profiles.api = {std::chrono::seconds(30), std::chrono::seconds(30)};
    // This runs after the base class has set its quick limits and before a test builds a
    // repository, so the longer ones are what it receives.
    profiles.largeDownload = profiles.api;
  }
};

TEST_F(LargeVodRepositoryTest, AnIndexReadInPagesAnswersAsTheCacheDoes) {
  auto repo = repository();
  run(repo->refreshAllCategoryCounts());
  // Checked first, because with fewer rows the searches could fit into one page and prove nothing
  // about paging.
  ASSERT_EQ(run(cache.getIndexedStreamCount(account)), kMovies);
  const SearchIds viaRepository = [&](bool byName, const std::string& query,
                                      const std::optional<std::string>& category) {
    // Dropped before each search, so every one reads the index from the database again instead of
    // reusing what an earlier search left in memory.
    CatalogueSearchIndex::instance().dropAccount(account);
    return movieIds(run(repository(byName)->searchMovies(query, category)));
  };
  const SearchIds viaCache = [&](bool byName, const std::string& query,
                                 const std::optional<std::string>& category) {
    const auto order = byName ? data::VodOrder::byName : data::VodOrder::byAdded;
    return movieIds(run(cache.searchStreams(account, query, category, order)));
  };
  // The last movies' names: their rows are on the index's last page.
  const auto& last = panel.catalogue().movies().back();
  expectSameSearches("over pages", {"movie", last.name, "movie 251", "movie 2"}, last.categoryId,
                     viaRepository, viaCache);
  // The comparison above would also pass if both sides were wrong in the same way; this fixes the
  // one id expected from the last page.
  EXPECT_EQ(viaRepository(false, last.name, std::nullopt),
            std::vector<std::int64_t>{last.streamId});
}

}  // namespace
}  // namespace tarvio::catalogue::test
