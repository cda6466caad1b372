/*
 * Exercises the movie cache on a real SQLite database: what is saved must come back by account,
 * category, age, order and page. Tests save through m_dao, then move m_clock past a lifetime or
 * damage rows with SQL, and check what the reads make of it. Two sets of state run side by side:
 * the movie rows, and a count and fetch time kept per category, which can disagree with the rows.
 * Reads of one category give nullopt when there is nothing usable, while reads over the whole
 * account give a plain, possibly empty list.
 */
#include "data/local/vod_cache_dao.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "app/data/local/catalogue_cache_fixture.h"
#include "data/local/cache_lifetime.h"
#include "support/json/json_error.h"
#include "support/sqlite/sqlite_error.h"

using namespace tarvio;
using namespace tarvio::data;

namespace {

// The id also serves as num, so two movies made with the same id and name compare equal unless
// their added times differ.
VodStream movie(std::int64_t id, std::string name, std::int64_t added = 0) {
  return VodStream{.num = id, .name = std::move(name), .streamId = id, .added = added};
}

// Movies 1..count named "Movie 001".., added in id order.
std::vector<VodStream> movies(int count, int firstId = 1) {
  // Names are padded to three digits, so name order equals id order only up to 999: "Movie 1000"
  // sorts before "Movie 101". The added time is 1000 plus the id, so newest first means highest id
  // first.
  std::vector<VodStream> list;
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Movie %03d", firstId + i);
    list.push_back(movie(firstId + i, name, 1000 + firstId + i));
  }
  return list;
}

std::vector<std::int64_t> idsOf(const std::vector<VodStream>& list) {
  std::vector<std::int64_t> ids;
  for (const auto& m : list) ids.push_back(m.streamId);
  return ids;
}

class VodCacheDaoTest : public test::CatalogueCacheTest {
 protected:
  // The helper and the clock belong to the base class, so they are built before the DAO that uses
  // them and outlive it.
  VodCacheDao m_dao{m_helper, m_clock};
};

}  // namespace

// The limit itself still counts as fresh; one millisecond later the list is stale. Passing true as
// the last argument gives the stale list anyway.
TEST_F(VodCacheDaoTest, CategoriesAreFreshForExactlySixHours) {
  EXPECT_EQ(run(m_dao.getCategories(m_account)), std::nullopt);
  const std::vector<VodCategory> categories = {{.categoryId = "1", .categoryName = "Acțiune"},
                                               {.categoryId = "2", .categoryName = "Dramă"}};
  run(m_dao.saveCategories(m_account, categories));
  m_clock.advance(kCategoryCacheLifetimeMs);
  EXPECT_EQ(run(m_dao.getCategories(m_account)), categories);
  m_clock.advance(1);
  EXPECT_EQ(run(m_dao.getCategories(m_account)), std::nullopt);
  EXPECT_EQ(run(m_dao.getCategories(m_account, true)), categories);

  // Valid JSON of the wrong kind reads as an empty list, but text that does not parse reads as
  // nothing, even when stale data is accepted.
  db()->execute("UPDATE cache_vod_categories SET categories_json = '{\"a\":1}'");
  EXPECT_EQ(run(m_dao.getCategories(m_account, true)), std::vector<VodCategory>{});
  db()->execute("UPDATE cache_vod_categories SET categories_json = '[{'");
  EXPECT_EQ(run(m_dao.getCategories(m_account, true)), std::nullopt);
}

TEST_F(VodCacheDaoTest, MovieRowsReadBackUnderTheSavedCategory) {
  VodStream full{.num = 3,
                 .name = "Ștefan",
                 .streamType = "movie",
                 .streamId = 77,
                 .streamIcon = "http://i/77.jpg",
                 .rating = "7.5",
                 .rating5based = 3.75,
                 .tmdb = "603",
                 .trailer = "abc",
                 .added = 1'690'000'000,
                 .isAdult = true,
                 .categoryId = "99",
                 .categoryIds = {1, 2},
                 .containerExtension = "mp4",
                 .customSid = "sid",
                 .directSource = "http://d/77",
                 .categoryName = "Filme"};
  VodStream bare = movie(78, "Bare");
  run(m_dao.saveStreams(m_account, "5", {full, bare}));

  const auto read = run(m_dao.getStreams(m_account, "5", std::nullopt, 0, VodOrder::byName));
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 2u);
  // The category passed to the save wins over the movie's own "99", and categoryIds and customSid
  // are not kept. The other fields, categoryName among them, must survive unchanged.
  VodStream expected = full;
  expected.categoryId = "5";
  expected.categoryIds = {};
  expected.customSid = std::nullopt;
  bare.categoryId = "5";
  // "Bare" comes first because the read is by name, not in the order of saving.
  EXPECT_EQ((*read)[0], bare);
  EXPECT_EQ((*read)[1], expected);
}

TEST_F(VodCacheDaoTest, CategoryFreshnessGatesGetStreams) {
  run(m_dao.saveStreams(m_account, "5", movies(3)));
  m_clock.advance(kCategoryCacheLifetimeMs);
  EXPECT_TRUE(run(m_dao.isCategoryFresh(m_account, "5")));
  EXPECT_EQ(run(m_dao.getStreams(m_account, "5", {}, 0, VodOrder::byName))->size(), 3u);
  m_clock.advance(1);
  EXPECT_FALSE(run(m_dao.isCategoryFresh(m_account, "5")));
  // The three rows are still stored; only their age hides them, as the next read with true shows.
  // A category that was never saved is not fresh either.
  EXPECT_EQ(run(m_dao.getStreams(m_account, "5", {}, 0, VodOrder::byName)), std::nullopt);
  EXPECT_EQ(run(m_dao.getStreams(m_account, "5", {}, 0, VodOrder::byName, true))->size(), 3u);
  EXPECT_FALSE(run(m_dao.isCategoryFresh(m_account, "6")));
}

// An empty answer from the server is remembered as an answer: the old rows go, the category is
// fresh and its count is 0. getStreams gives nullopt here as it does for an unknown category, so
// isCategoryFresh is what tells the two apart.
TEST_F(VodCacheDaoTest, AnEmptySaveLeavesACountRowAndNoList) {
  run(m_dao.saveStreams(m_account, "5", movies(3)));
  run(m_dao.saveStreams(m_account, "5", {}));
  EXPECT_TRUE(run(m_dao.isCategoryFresh(m_account, "5")));
  EXPECT_EQ(run(m_dao.getStreamCount(m_account, "5")), 0);
  EXPECT_EQ(run(m_dao.getStreams(m_account, "5", {}, 0, VodOrder::byName)), std::nullopt);
  EXPECT_EQ(run(m_dao.getStreams(m_account, "5", {}, 0, VodOrder::byName, true)), std::nullopt);
}

TEST_F(VodCacheDaoTest, PagesInTheAskedOrder) {
  run(m_dao.saveStreams(m_account, "5", movies(120)));
  run(m_dao.saveStreams(m_account, "6", movies(5, 500)));
  const auto all = movies(120);

  // A limit of nullopt means no limit, so offset 50 gives movies 51 to 120.
  const auto tail = run(m_dao.getStreams(m_account, "5", std::nullopt, 50, VodOrder::byName));
  EXPECT_EQ(idsOf(*tail), idsOf({all.begin() + 50, all.end()}));
  // Newest first, the offset of 5 skips 120 to 116, and the ten that follow are 115 down to 106.
  const auto page = run(m_dao.getStreams(m_account, "5", 10, 5, VodOrder::byAdded));
  ASSERT_EQ(page->size(), 10u);
  EXPECT_EQ(page->front().streamId, 115);
  EXPECT_EQ(page->back().streamId, 106);
  // An offset past the end gives nullopt, not an empty page.
  EXPECT_EQ(run(m_dao.getStreams(m_account, "5", 10, 500, VodOrder::byName)), std::nullopt);

  const auto everything = run(m_dao.getAllStreams(m_account));
  EXPECT_EQ(everything.size(), 125u);
  EXPECT_TRUE(std::is_sorted(everything.begin(), everything.end(),
                             [](const auto& a, const auto& b) { return a.name < b.name; }));
  EXPECT_EQ(idsOf(run(m_dao.getRecentlyAdded(m_account, 3))),
            (std::vector<std::int64_t>{504, 503, 502}));
  // Account-wide by added time the order is 504, 503, 502 and so on; offset 1 starts the page at
  // 503.
  EXPECT_EQ(run(m_dao.getAllStreams(m_account, 2, 1, VodOrder::byAdded)).front().streamId, 503);
}

// A movie has one row per account, so saving 11 under category 2 takes it away from category 1.
// Category 1 keeps the count from its own save, which makes the counts add up to 4 while only 3
// rows exist.
TEST_F(VodCacheDaoTest, SavingACategoryMovesMoviesAndKeepsTheOtherCount) {
  run(m_dao.saveStreams(m_account, "1", {movie(10, "A"), movie(11, "B")}));
  run(m_dao.saveStreams(m_account, "2", {movie(11, "B"), movie(12, "C")}));
  EXPECT_EQ(idsOf(*run(m_dao.getStreams(m_account, "1", {}, 0, VodOrder::byName))),
            std::vector<std::int64_t>{10});
  EXPECT_EQ(run(m_dao.getStreamCount(m_account, "1")), 2);
  EXPECT_EQ(run(m_dao.getStreamCount(m_account)), 4);
  EXPECT_EQ(run(m_dao.getIndexedStreamCount(m_account)), 3);
  EXPECT_EQ(run(m_dao.getStreamCount(m_account, "nope")), 0);
  EXPECT_EQ(run(m_dao.getAllStreamCounts(m_account)),
            (std::map<std::string, std::int64_t>{{"1", 2}, {"2", 2}}));
}

TEST_F(VodCacheDaoTest, SaveStreamCountsReplacesTheWholeIndex) {
  run(m_dao.saveStreams(m_account, "old", movies(4)));
  m_clock.advance(1000);
  // "b" comes before "a" in the list on purpose: the list's order, not the alphabet, decides that
  // movie 2 ends under "a". Both counts stay 2, though only three different movies are stored.
  run(m_dao.saveStreamCounts(m_account, {{"b", {movie(1, "One"), movie(2, "Two")}},
                                         {"a", {movie(2, "Two"), movie(3, "Three")}}}));
  EXPECT_EQ(run(m_dao.getAllStreamCounts(m_account)),
            (std::map<std::string, std::int64_t>{{"a", 2}, {"b", 2}}));
  EXPECT_EQ(run(m_dao.getIndexedStreamCount(m_account)), 3);
  // The movie listed twice ends under the category written last.
  EXPECT_EQ(idsOf(*run(m_dao.getStreams(m_account, "a", {}, 0, VodOrder::byName))),
            (std::vector<std::int64_t>{3, 2}));
  // Accepting stale data makes no difference: the rows of a category missing from the new index
  // are gone, not just old.
  EXPECT_EQ(run(m_dao.getStreams(m_account, "old", {}, 0, VodOrder::byName, true)), std::nullopt);
}

TEST_F(VodCacheDaoTest, AFailedSaveRollsBackToThePreviousRows) {
  run(m_dao.saveStreams(m_account, "5", movies(3)));
  run(m_dao.saveStreamCounts(m_account, {{"5", movies(3)}, {"6", movies(2, 10)}}));
  // The trigger makes SQLite refuse movie 666. That movie is last of 901, so hundreds of inserts
  // can succeed before the failure, and both the removal of old rows and those inserts have to be
  // undone.
  db()->exec(
      "CREATE TRIGGER refuse BEFORE INSERT ON cache_vod_items WHEN NEW.stream_id = 666 "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  auto replacement = movies(900, 1000);
  replacement.push_back(movie(666, "Bad"));
  EXPECT_THROW(run(m_dao.saveStreams(m_account, "5", replacement)), support::sqlite::SqliteError);
  EXPECT_THROW(run(m_dao.saveStreamCounts(m_account, {{"7", replacement}})),
               support::sqlite::SqliteError);
  EXPECT_EQ(idsOf(*run(m_dao.getStreams(m_account, "5", {}, 0, VodOrder::byName))),
            (std::vector<std::int64_t>{1, 2, 3}));
  EXPECT_EQ(run(m_dao.getAllStreamCounts(m_account)),
            (std::map<std::string, std::int64_t>{{"5", 3}, {"6", 2}}));
  // An account id this test never added is refused with an error.
  EXPECT_THROW(run(m_dao.saveStreams(m_account + 9, "5", movies(1))), support::sqlite::SqliteError);
}

TEST_F(VodCacheDaoTest, ByIdsBindsEveryIdAcrossSlices) {
  const auto cacheSize = intValue("PRAGMA cache_size");
  run(m_dao.saveStreams(m_account, "5", movies(1200)));
  EXPECT_EQ(intValue("PRAGMA cache_size"), cacheSize);  // a large save gives its cache back
  EXPECT_TRUE(run(m_dao.getStreamsByIds(m_account, {})).empty());
  std::vector<std::int64_t> wanted;
  for (std::int64_t id = 1; id <= 1300; id += 2) wanted.push_back(id);  // 650 ids, 50 unknown
  // The order of the result is not relied on, so it is sorted first. The 600 odd ids from 1 to
  // 1199 exist; the ids from 1201 on are left out without an error.
  auto found = idsOf(run(m_dao.getStreamsByIds(m_account, wanted)));
  std::sort(found.begin(), found.end());
  wanted.resize(600);
  EXPECT_EQ(found, wanted);
}

TEST_F(VodCacheDaoTest, ALargeReplaceKeepsOtherAccountsTheIndexesAndTheSettings) {
  // Takes the table's definition and those of its indexes as text, sorted by name. Indexes that
  // SQLite makes by itself have NULL as their sql, hence the "-". Comparing two of these lists
  // shows an index that was lost or rebuilt differently.
  const auto schema = [&] {
    std::vector<std::string> sql;
    for (const auto& row : db()->query("SELECT name, sql FROM sqlite_master WHERE "
                                       "tbl_name = 'cache_vod_items' ORDER BY name")) {
      sql.push_back(std::get<std::string>(row["name"]) + ": " +
                    (std::holds_alternative<std::string>(row["sql"])
                         ? std::get<std::string>(row["sql"])
                         : std::string("-")));
    }
    return sql;
  };
  const auto before = schema();
  const std::int64_t other = addAccount("other");
  const std::vector<std::string> pragmas{"PRAGMA cache_size", "PRAGMA temp_store",
                                         "PRAGMA secure_delete"};
  // These settings belong to the connection, so a value changed for a large save and not put back
  // would affect later work on it.
  std::vector<std::int64_t> settings;
  for (const auto& p : pragmas) settings.push_back(intValue(p));

  struct Case {
    const char* name;
    int otherRows;  // the other account's rows: more than the save keeps the indexes as they are
  };
  // Both cases save the same movies for the main account; only the size of the other account
  // differs, and with it the share of the table being replaced.
  for (const Case c : {Case{"most of the table", 500}, Case{"a small part of it", 3000}}) {
    SCOPED_TRACE(c.name);
    run(m_dao.saveStreamCounts(other, {{"o", movies(c.otherRows, 5000)}}));
    run(m_dao.saveStreamCounts(m_account, {{"a", movies(1200)}}));
    // The second save has to do three things at once: drop movies 501 to 899, move 900 to 1200
    // from "a" to "b", and add 1201 to 1499. That leaves 600 + 500 = 1100 rows.
    run(m_dao.saveStreamCounts(m_account, {{"b", movies(600, 900)}, {"c", movies(500, 1)}}));
    EXPECT_EQ(run(m_dao.getIndexedStreamCount(m_account)), 1100);
    EXPECT_EQ(run(m_dao.getIndexedStreamCount(other)), c.otherRows);
    std::vector<VodStream> expected = movies(500, 1);
    for (const auto& m : movies(600, 900)) expected.push_back(m);
    // The sort is needed because four-digit names fall between three-digit ones. After 99 names
    // from 001 to 099 come groups of eleven such as 136, 1360 to 1369, so positions 498 to 500 are
    // movies 1362, 1363 and 1364.
    std::sort(expected.begin(), expected.end(),
              [](const auto& x, const auto& y) { return x.name < y.name; });
    const auto page = run(m_dao.getAllStreams(m_account, 3, 498, VodOrder::byName));
    EXPECT_EQ(idsOf(page), idsOf({expected.begin() + 498, expected.begin() + 501}));
    // The other account's movies start at 5000 and have later added times, so they would come
    // first here if the accounts were mixed.
    EXPECT_EQ(idsOf(run(m_dao.getRecentlyAdded(m_account, 2))),
              (std::vector<std::int64_t>{1499, 1498}));
    EXPECT_EQ(idsOf(*run(m_dao.getStreams(m_account, "c", 2, 0, VodOrder::byAdded))),
              (std::vector<std::int64_t>{500, 499}));
    EXPECT_EQ(schema(), before);
    for (std::size_t i = 0; i < pragmas.size(); ++i) EXPECT_EQ(intValue(pragmas[i]), settings[i]);
    EXPECT_EQ(intValue("SELECT COUNT(*) FROM pragma_index_list('cache_vod_items')"), 4);
  }
}

TEST_F(VodCacheDaoTest, DetailAnswersLiveTwentyFourHours) {
  const std::string answer =
      R"({"info":{"genre":" Dramă ","backdrop_path":["  http://b/1.jpg ","http://b/2.jpg"]},)"
      R"("movie_data":{"stream_id":5}})";
  run(m_dao.saveVodInfo(m_account, 5, answer));
  // The answer is checked before it is stored: the top level must be an object, and broken text is
  // refused. Movie 6 therefore has no row, which the read further down confirms even with stale
  // data accepted.
  EXPECT_THROW(run(m_dao.saveVodInfo(m_account, 6, "[1,2]")), support::json::JsonTypeError);
  EXPECT_THROW(run(m_dao.saveVodInfo(m_account, 6, "{")), support::json::JsonParseError);

  m_clock.advance(kInfoCacheLifetimeMs);
  const auto info = run(m_dao.getVodInfo(m_account, 5));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->root()["movie_data"]["stream_id"].int64(), 5);
  // The backdrop is trimmed, and it follows the same age limit as the answer: one millisecond past
  // it, both are gone.
  EXPECT_EQ(run(m_dao.getMovieBackdrop(m_account, 5)), "http://b/1.jpg");
  m_clock.advance(1);
  EXPECT_FALSE(run(m_dao.getVodInfo(m_account, 5)).has_value());
  EXPECT_TRUE(run(m_dao.getVodInfo(m_account, 5, true)));
  EXPECT_EQ(run(m_dao.getMovieBackdrop(m_account, 5)), std::nullopt);
  EXPECT_FALSE(run(m_dao.getVodInfo(m_account, 6, true)).has_value());

  // A row put in behind saveVodInfo's back with a list at the top level reads as nothing and does
  // not throw.
  db()->execute("INSERT INTO cache_vod_info VALUES (?, 7, '[1]', ?)", m_account, kStart);
  EXPECT_FALSE(run(m_dao.getVodInfo(m_account, 7, true)).has_value());
}

// A blank first entry ends the search, even if the second is usable. Text in place of the list is
// not taken as an entry, while a number inside the list is turned into text.
TEST_F(VodCacheDaoTest, BackdropIsTheFirstEntryOnly) {
  struct Case {
    const char* name;
    const char* answer;
    std::optional<std::string> backdrop;
  };
  const Case cases[] = {
      {"first blank, second set", R"({"info":{"backdrop_path":["  ","http://b/2.jpg"]}})", {}},
      {"empty list", R"({"info":{"backdrop_path":[]}})", {}},
      {"text, not a list", R"({"info":{"backdrop_path":"http://b/1.jpg"}})", {}},
      {"info not an object", R"({"info":[1]})", {}},
      {"number entry", R"({"info":{"backdrop_path":[12]}})", "12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The same id is used throughout, so each save must replace the answer of the case before it.
    run(m_dao.saveVodInfo(m_account, 9, c.answer));
    EXPECT_EQ(run(m_dao.getMovieBackdrop(m_account, 9)), c.backdrop);
  }
}

TEST_F(VodCacheDaoTest, GenresAndCachedIdsFromDetailAnswers) {
  run(m_dao.saveVodInfo(m_account, 1, R"({"info":{"genre":" Comedie "}})"));
  run(m_dao.saveVodInfo(m_account, 2, R"({"info":{"genre":8}})"));
  run(m_dao.saveVodInfo(m_account, 3, R"({"info":{"genre":"  "}})"));
  run(m_dao.saveVodInfo(m_account, 4, R"({"info":"x"})"));
  db()->execute("INSERT INTO cache_vod_info VALUES (?, 5, '{broken', ?)", m_account, kStart);
  db()->execute("INSERT INTO cache_vod_info VALUES (?, 6, '', ?)", m_account, kStart);
  m_clock.advance(10 * kInfoCacheLifetimeMs);  // age does not matter here

  const std::vector<std::int64_t> ids = {1, 2, 3, 4, 5, 6, 7};
  // Genres are trimmed and the number 8 becomes "8". Blank text, an info that is not an object,
  // broken JSON and an empty row are left out without failing the others.
  EXPECT_EQ(run(m_dao.getMovieGenresFromInfoCache(m_account, ids)),
            (std::map<std::int64_t, std::string>{{1, "Comedie"}, {2, "8"}}));
  // Here a stored row is enough, readable or not, so 4, 5 and 6 count as cached; only 7, which has
  // no row, is missing.
  EXPECT_EQ(run(m_dao.movieInfoCachedStreamIds(m_account, ids)),
            (std::set<std::int64_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_TRUE(run(m_dao.movieInfoCachedStreamIds(m_account, {})).empty());
  EXPECT_TRUE(run(m_dao.getMovieGenresFromInfoCache(m_account, {})).empty());
}

TEST_F(VodCacheDaoTest, SearchFoldsNamesAndCategoryNamesAndStopsAtEighty) {
  auto list = movies(100);
  list.push_back(VodStream{.name = "Ștefan cel Mare", .streamId = 500, .added = 1});
  list.push_back(VodStream{.name = "Zzz", .streamId = 501, .added = 2, .categoryName = "Ţara mea"});
  run(m_dao.saveStreams(m_account, "5", list));
  run(m_dao.saveStreams(m_account, "6", {movie(600, "Movie Other", 99999)}));

  EXPECT_TRUE(run(m_dao.searchStreams(m_account, "   ", {}, VodOrder::byName)).empty());
  // There are 101 matches, and "Movie Other" sorts after the numbered names, so the cap of 80
  // leaves movies 1 to 80.
  const auto byName = run(m_dao.searchStreams(m_account, "MOVIE", {}, VodOrder::byName));
  ASSERT_EQ(byName.size(), VodCacheDao::kSearchCap);
  EXPECT_EQ(byName.front().streamId, 1);
  EXPECT_EQ(byName.back().streamId, 80);
  // Movie 600 has the latest added time but lies in category 6, so the filter must drop it before
  // the cap is applied: the result runs from 100 down to 21.
  const auto byAdded = run(m_dao.searchStreams(m_account, "movie", "5", VodOrder::byAdded));
  ASSERT_EQ(byAdded.size(), 80u);
  EXPECT_EQ(byAdded.front().streamId, 100);
  EXPECT_EQ(byAdded.back().streamId, 21);
  EXPECT_EQ(idsOf(run(m_dao.searchStreams(m_account, "stefan", {}, VodOrder::byName))),
            std::vector<std::int64_t>{500});
  // Movie 501 is called "Zzz", so it can only be found through its category name, whose first
  // letter folds to a plain t.
  EXPECT_EQ(idsOf(run(m_dao.searchStreams(m_account, "tara", {}, VodOrder::byName))),
            std::vector<std::int64_t>{501});
  EXPECT_TRUE(run(m_dao.searchStreams(m_account, "other", "5", VodOrder::byName)).empty());

  // The matching lives on the connection; a reopened one gets it again.
  db()->close();
  EXPECT_EQ(idsOf(run(m_dao.searchStreams(m_account, "other", {}, VodOrder::byName))),
            std::vector<std::int64_t>{600});
}

// SQLite stores a value of another type in these columns, so a damaged row is met only when it is
// read. It is then left out of the list, and the good rows around it still come back.
TEST_F(VodCacheDaoTest, UnreadableRowsAreSkipped) {
  run(m_dao.saveStreams(m_account, "5", movies(4)));
  db()->execute("UPDATE cache_vod_items SET is_adult = 'maybe' WHERE stream_id = 2");
  db()->execute("UPDATE cache_vod_items SET name = x'00ff' WHERE stream_id = 3");
  EXPECT_EQ(idsOf(*run(m_dao.getStreams(m_account, "5", {}, 0, VodOrder::byName))),
            (std::vector<std::int64_t>{1, 4}));
  EXPECT_EQ(idsOf(run(m_dao.getAllStreams(m_account))), (std::vector<std::int64_t>{1, 4}));
  EXPECT_EQ(idsOf(run(m_dao.searchStreams(m_account, "movie", {}, VodOrder::byName))),
            (std::vector<std::int64_t>{1, 4}));
  EXPECT_EQ(run(m_dao.getStreamsByIds(m_account, {2, 3, 4})).size(), 1u);

  // A fetch time that is not a number counts as not fresh, but the two readable movies can still
  // be had by accepting stale data.
  db()->execute("UPDATE cache_vod_category_meta SET fetched_at = 'now'");
  EXPECT_FALSE(run(m_dao.isCategoryFresh(m_account, "5")));
  EXPECT_EQ(run(m_dao.getStreams(m_account, "5", {}, 0, VodOrder::byName, true))->size(), 2u);
}
