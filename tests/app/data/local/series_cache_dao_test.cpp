/*
 * Tests the cached series lists, from the text form of list columns up to ordering, lifetimes and
 * search. The codec test works on plain strings; the others save through the DAO and read back
 * through it, sometimes changing rows with direct SQL in between to imitate damaged or unusual
 * data. The DAO and the tests share one fixture clock, so moving that clock is what makes cached
 * rows expire.
 */
#include "data/local/series_cache_dao.h"

#include <gtest/gtest.h>

#include "app/data/local/catalogue_cache_fixture.h"
#include "data/local/cache_lifetime.h"
#include "data/local/series_row_codec.h"

using namespace tarvio;
using namespace tarvio::data;

namespace {

// The id also serves as the number, so where a show has no modification time its place in a sorted
// list can be worked out from its id.
SeriesListItem show(std::int64_t id, std::string name, std::int64_t lastModified = 0) {
  return SeriesListItem{
      .num = id, .name = std::move(name), .seriesId = id, .lastModified = lastModified};
}

std::vector<std::int64_t> idsOf(const std::vector<SeriesListItem>& list) {
  std::vector<std::int64_t> ids;
  for (const auto& s : list) ids.push_back(s.seriesId);
  return ids;
}

// The base fixture supplies the database helper and the clock. Bases are constructed before
// members, so both exist by the time m_dao takes them.
class SeriesCacheDaoTest : public test::CatalogueCacheTest {
 protected:
  // Writes one item row's text column directly, as an older release or a damaged file may hold.
  void setColumn(const char* column, const std::string& value, std::int64_t seriesId) {
    // A column name cannot be a bound parameter, so it is joined into the SQL and must come from
    // the test itself. The value and the id are bound.
    db()->execute(
        std::string("UPDATE cache_series_items SET ") + column + " = ? WHERE series_id = ?", value,
        seriesId);
  }

  SeriesCacheDao m_dao{m_helper, m_clock};
};

}  // namespace

TEST(SeriesRowCodec, SplitsStoredLists) {
  struct IdCase {
    const char* stored;
    std::vector<std::int64_t> ids;
  };
  // Pieces that are not whole numbers are dropped without spoiling the rest: "-2,1.5,9" gives -2
  // and 9, and 1.5 is not cut down to 1.
  const IdCase idCases[] = {
      {"12,x,7", {12, 7}}, {"", {}}, {"5", {5}}, {",,3,", {3}}, {"-2,1.5,9", {-2, 9}}};
  for (const auto& c : idCases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(SeriesRowCodec::splitCategoryIds(c.stored), c.ids);
  }
  struct BackdropCase {
    const char* stored;
    std::vector<std::string> paths;
  };
  // Empty pieces vanish but spaces are kept, so " | b.jpg " splits into " " and " b.jpg ".
  // Trimming is left to the backdrop lookup tested further down.
  const BackdropCase backdropCases[] = {
      {"|a.jpg||b.jpg", {"a.jpg", "b.jpg"}}, {"", {}}, {" | b.jpg ", {" ", " b.jpg "}}};
  for (const auto& c : backdropCases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(SeriesRowCodec::splitBackdrops(c.stored), c.paths);
  }
  EXPECT_EQ(SeriesRowCodec::joinCategoryIds({12, 7}), "12,7");
  EXPECT_EQ(SeriesRowCodec::joinBackdrops({"a.jpg", "b.jpg"}), "a.jpg|b.jpg");
}

TEST_F(SeriesCacheDaoTest, RowsRoundTripWithTheStoredForms) {
  // Several fields are set so that they must come back different: category "77" is not the one
  // saved under, the modification time is 0 and a resume episode is given.
  SeriesListItem full{.num = 120,
                      .name = "Dragoste și război",
                      .seriesId = 9,
                      .cover = "http://c/9.jpg",
                      .plot = "Plot",
                      .genre = "Dramă",
                      .rating = "8",
                      .rating5based = "",
                      .categoryId = "77",
                      .categoryIds = {12, 7},
                      .backdropPath = {"a.jpg", "b.jpg"},
                      .youtubeTrailer = "yt",
                      .tmdb = "1399",
                      .cast = "Cast",
                      .director = "Dir",
                      .releaseDate = "2011-04-17",
                      .lastModified = 0,
                      .categoryName = "Seriale",
                      .resumeEpisodeId = 5,
                      .isAdult = true};
  auto timed = show(10, "Timed", 1'700'000'000);
  timed.rating5based = "4.5";
  run(m_dao.saveSeries(m_account, "3", {full, timed}));

  // Reads the raw columns, since a round trip alone would also pass if writer and reader agreed on
  // some other separator.
  EXPECT_EQ(std::get<std::string>(*db()->queryValue("SELECT category_ids || ' ' || backdrop_path "
                                                    "FROM cache_series_items WHERE series_id = 9")),
            "12,7 a.jpg|b.jpg");
  // The timed show comes first because 1,700,000,000 is greater than 120, the number used for the
  // show without a time.
  const auto read = run(m_dao.getSeries(m_account, "3", {}, 0, SeriesOrder::byLastModified));
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 2u);
  auto expected = full;
  // A row takes the category its list was saved under, here "3", in place of the item's own "77".
  expected.categoryId = "3";
  expected.lastModified = 120;  // no time: the number stands in
  // The resume episode does not survive the trip through the cache.
  expected.resumeEpisodeId = std::nullopt;
  timed.categoryId = "3";
  EXPECT_EQ((*read)[0], timed);
  EXPECT_EQ((*read)[1], expected);

  setColumn("category_ids", "12,x,7", 10);
  setColumn("category_ids", "", 9);
  // The loop picks the expected list by series id, so the check does not depend on the order in
  // which rows return.
  const auto reread = run(m_dao.getSeriesByIds(m_account, {9, 10}));
  for (const auto& s : reread) {
    const std::vector<std::int64_t> wanted =
        s.seriesId == 10 ? std::vector<std::int64_t>{12, 7} : std::vector<std::int64_t>{};
    EXPECT_EQ(s.categoryIds, wanted);
  }
}

// Covers and backdrops treat spaces differently. A blank cover counts as none, but any other cover
// is returned untrimmed. For the backdrop, " | b.jpg " has its blank first piece skipped and the
// next one trimmed to "b.jpg". Show 4 has no row at all and gives no value either.
TEST_F(SeriesCacheDaoTest, CoverAndBackdrop) {
  run(m_dao.saveSeries(m_account, "3", {show(1, "A"), show(2, "B"), show(3, "C")}));
  setColumn("cover", "   ", 1);
  setColumn("cover", "  a.jpg ", 2);
  setColumn("backdrop_path", " | b.jpg ", 2);
  setColumn("backdrop_path", " | ", 3);
  EXPECT_EQ(run(m_dao.getSeriesCover(m_account, 1)), std::nullopt);
  EXPECT_EQ(run(m_dao.getSeriesCover(m_account, 2)), "  a.jpg ");
  EXPECT_EQ(run(m_dao.getSeriesCover(m_account, 3)), std::nullopt);  // "" as saved
  EXPECT_EQ(run(m_dao.getSeriesCover(m_account, 4)), std::nullopt);
  EXPECT_EQ(run(m_dao.getSeriesBackdrop(m_account, 2)), "b.jpg");
  EXPECT_EQ(run(m_dao.getSeriesBackdrop(m_account, 3)), std::nullopt);
  EXPECT_EQ(run(m_dao.getSeriesBackdrop(m_account, 4)), std::nullopt);
  db()->execute("UPDATE cache_series_items SET cover = 5 WHERE series_id = 2");  // stored as "5"
  EXPECT_EQ(run(m_dao.getSeriesCover(m_account, 2)), "5");
  // SQLite does not convert a blob to text on storing, so the cover is now of another type; it
  // reads as no cover instead of failing.
  db()->execute("UPDATE cache_series_items SET cover = x'01' WHERE series_id = 2");
  EXPECT_EQ(run(m_dao.getSeriesCover(m_account, 2)), std::nullopt);
}

// Even ids get a time of 5000 plus the id and odd ids get none. The 125 timed shows run from 250
// down to 2, and the odd ones follow from 249, as their numbers are all below 5002.
TEST_F(SeriesCacheDaoTest, NewestFirstFallsBackToTheNumber) {
  std::vector<SeriesListItem> list;
  for (int i = 1; i <= 250; ++i)
    list.push_back(show(i, "S" + std::to_string(i), i % 2 ? 0 : 5000 + i));
  // Ids 1 to 125 go to category "a" and 126 to 250 to "b", so the newest list has to merge both
  // categories.
  run(m_dao.saveSeriesCounts(m_account, {{"a", {list.begin(), list.begin() + 125}},
                                         {"b", {list.begin() + 125, list.end()}}}));
  const auto newest = run(m_dao.getAllSeries(m_account, 200, SeriesOrder::byLastModified));
  ASSERT_EQ(newest.size(), 200u);
  EXPECT_EQ(newest.front().seriesId, 250);
  EXPECT_EQ(newest[124].seriesId, 2);    // the last one with a real time
  EXPECT_EQ(newest[125].seriesId, 249);  // then by number
  EXPECT_EQ(idsOf(run(m_dao.getRecentlyAdded(m_account, 2))),
            (std::vector<std::int64_t>{250, 248}));
  EXPECT_EQ(run(m_dao.getSeriesCount(m_account)), 250);
  EXPECT_EQ(run(m_dao.getSeriesCount(m_account, "b")), 125);
  EXPECT_EQ(run(m_dao.getIndexedSeriesCount(m_account)), 250);
  EXPECT_EQ(run(m_dao.getAllSeriesCounts(m_account)),
            (std::map<std::string, std::int64_t>{{"a", 125}, {"b", 125}}));
}

TEST_F(SeriesCacheDaoTest, LifetimesOfCategoriesListsAndInformation) {
  run(m_dao.saveCategories(m_account, {{.categoryId = "3", .categoryName = "Comedie"}}));
  run(m_dao.saveSeries(m_account, "3", {show(1, "A")}));
  run(m_dao.saveSeriesInfo(m_account, 1, R"({"seasons":[],"episodes":{}})"));
  // One millisecond past the limit hides the categories and the list from ordinary reads. The rows
  // are still there, and passing true as the last argument returns them despite their age.
  m_clock.advance(kCategoryCacheLifetimeMs + 1);
  EXPECT_EQ(run(m_dao.getCategories(m_account)), std::nullopt);
  EXPECT_EQ(run(m_dao.getCategories(m_account, true))->front().categoryName, "Comedie");
  EXPECT_FALSE(run(m_dao.isCategoryFresh(m_account, "3")));
  EXPECT_EQ(run(m_dao.getSeries(m_account, "3", {}, 0, SeriesOrder::byName)), std::nullopt);
  EXPECT_EQ(run(m_dao.getSeries(m_account, "3", {}, 0, SeriesOrder::byName, true))->size(), 1u);
  // Sets an absolute time, which discards the advance above. Information exactly as old as its
  // limit is still valid; one millisecond more and it is not.
  m_clock.set(kStart + kInfoCacheLifetimeMs);
  EXPECT_TRUE(run(m_dao.getSeriesInfo(m_account, 1)).has_value());
  m_clock.advance(1);
  EXPECT_FALSE(run(m_dao.getSeriesInfo(m_account, 1)).has_value());
  EXPECT_EQ(run(m_dao.getSeriesInfo(m_account, 1, true))->root()["seasons"].size(), 0u);
}

// An empty search text finds nothing rather than everything. Matching ignores case and diacritics,
// so "scoala" finds "Școala".
TEST_F(SeriesCacheDaoTest, SearchFoldsAndCaps) {
  std::vector<SeriesListItem> list;
  for (int i = 1; i <= 90; ++i) list.push_back(show(i, "Poveste " + std::to_string(i), i));
  list.push_back(show(500, "Școala"));
  run(m_dao.saveSeries(m_account, "3", list));
  EXPECT_TRUE(run(m_dao.searchSeries(m_account, "", {}, SeriesOrder::byName)).empty());
  const auto found =
      run(m_dao.searchSeries(m_account, "POVESTE", "3", SeriesOrder::byLastModified));
  ASSERT_EQ(found.size(), SeriesCacheDao::kSearchCap);
  // The newest of the 90 matches must survive the cut, so sorting has to come before the cap.
  EXPECT_EQ(found.front().seriesId, 90);
  EXPECT_EQ(idsOf(run(m_dao.searchSeries(m_account, "scoala", {}, SeriesOrder::byName))),
            std::vector<std::int64_t>{500});
}
