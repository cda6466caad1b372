/*
 * Tests the favourites of live channels, films and series, which three DAOs keep in one shared
 * table. Entries are told apart by account, kind and id, and a list comes back in the order of
 * adding. Besides the stored rows, the tests watch the marks that a write leaves under the name of
 * the table: a write that succeeds leaves one even if it changed no row, and a write that fails
 * leaves none.
 */
#include <gtest/gtest.h>

#include "data/local/favorite_live_dao.h"
#include "data/local/favorite_series_dao.h"
#include "data/local/favorite_vod_dao.h"
#include "library_test_util.h"
#include "support/sqlite/sqlite_error.h"

using namespace tarvio::data;
using tarvio::data::test::LibraryDbTest;

namespace {

// Fills many fields that the favourites table does not keep, so the read-back test can show which
// ones are lost.
LiveStream channel(std::int64_t id, std::string name) {
  return LiveStream{.num = 12,
                    .name = std::move(name),
                    .streamId = id,
                    .streamIcon = "http://logo/" + std::to_string(id),
                    .epgChannelId = "epg.ro",
                    .added = 99,
                    .isAdult = true,
                    .categoryId = "5",
                    .categoryIds = {5, 6},
                    .tvArchive = true,
                    .tvArchiveDuration = 3,
                    .categoryName = "News"};
}

}  // namespace

using FavoritesTest = LibraryDbTest;

TEST_F(FavoritesTest, AddingAgainMovesTheChannelLastAndMarksEachTime) {
  FavoriteLiveDao dao(*helper, clock);
  wait(dao.addFavorite(account, channel(1, "A")));
  // Moving the clock gives the additions different times, so their order in the list is definite.
  clock.advance(1000);
  wait(dao.addFavorite(account, channel(2, "B")));
  clock.advance(1000);
  wait(dao.addFavorite(account, channel(1, "A2")));

  const auto favorites = wait(dao.getFavorites(account));
  ASSERT_EQ(favorites.size(), 2u);
  EXPECT_EQ(favorites[0].streamId, 2);
  // Channel 1 was first and is now last, with its new name: adding again renews both the row and
  // its place, without a second entry.
  EXPECT_EQ(favorites[1].streamId, 1);
  EXPECT_EQ(favorites[1].name, "A2");
  EXPECT_EQ(wait(dao.count(account)), 2);
  EXPECT_EQ(marks(), (std::set<std::string, std::less<>>{"favorites"}));
  // marks() is a set and folds repeats into one name, so the number of marks needs its own check:
  // three writes, three marks.
  EXPECT_EQ(markCount(), 3);
}

TEST_F(FavoritesTest, ReadBackKeepsOnlyTheStoredFields) {
  FavoriteLiveDao live(*helper, clock);
  FavoriteVodDao vod(*helper, clock);
  FavoriteSeriesDao series(*helper, clock);
  wait(live.addFavorite(account, channel(7, "Ch")));
  wait(vod.addFavorite(account, VodStream{.num = 3,
                                          .name = "Film",
                                          .streamId = 7,
                                          .streamIcon = "p.jpg",
                                          .rating = "8",
                                          .isAdult = true,
                                          .categoryId = "9",
                                          .containerExtension = "mp4"}));
  wait(series.addFavorite(account, SeriesListItem{.name = "Show",
                                                  .seriesId = 7,
                                                  .cover = "c.jpg",
                                                  .plot = "plot",
                                                  .categoryId = "4",
                                                  .backdropPath = {"b.jpg"},
                                                  .lastModified = 5}));

  // Number, guide id, archive data and the adult flag come back as defaults. The category id is
  // kept, but the name "News" is replaced by the fixed "Favorite".
  EXPECT_EQ(wait(live.getFavorites(account)),
            (std::vector<LiveStream>{LiveStream{.name = "Ch",
                                                .streamId = 7,
                                                .streamIcon = "http://logo/7",
                                                .categoryId = "5",
                                                .categoryName = "Favorite"}}));
  // The film was added as mp4 and returns as mkv, because the container is not stored and a fixed
  // value is filled in on reading.
  EXPECT_EQ(wait(vod.getFavorites(account)),
            (std::vector<VodStream>{VodStream{.name = "Film",
                                              .streamId = 7,
                                              .streamIcon = "p.jpg",
                                              .categoryId = "9",
                                              .containerExtension = "mkv",
                                              .categoryName = "Favorite"}}));
  // The plot, the backdrop and the time of last change are gone as well.
  EXPECT_EQ(wait(series.getFavorites(account)),
            (std::vector<SeriesListItem>{SeriesListItem{.name = "Show",
                                                        .seriesId = 7,
                                                        .cover = "c.jpg",
                                                        .categoryId = "4",
                                                        .categoryName = "Favorite"}}));
}

TEST_F(FavoritesTest, KindAndAccountArePartOfTheKey) {
  FavoriteLiveDao live(*helper, clock);
  FavoriteVodDao vod(*helper, clock);
  wait(live.addFavorite(account, channel(7, "Ch")));
  // The film has the same id as the channel on purpose: if the kind were not part of the key, the
  // two would collide, and removing the channel below would take the film with it.
  wait(vod.addFavorite(account, VodStream{.name = "Film", .streamId = 7}));
  wait(live.addFavorite(otherAccount, channel(8, "Other")));

  EXPECT_TRUE(wait(live.isFavorite(account, 7)));
  EXPECT_TRUE(wait(vod.isFavorite(account, 7)));
  EXPECT_FALSE(wait(live.isFavorite(account, 8)));
  wait(live.removeFavorite(account, 7));
  EXPECT_FALSE(wait(live.isFavorite(account, 7)));
  EXPECT_TRUE(wait(vod.isFavorite(account, 7)));
  EXPECT_EQ(wait(live.count(account)), 0);
  EXPECT_TRUE(wait(live.getFavorites(account)).empty());
  EXPECT_EQ(wait(live.count(otherAccount)), 1);
}

TEST_F(FavoritesTest, RemovingANonFavouriteDeletesNothingAndStillMarks) {
  FavoriteSeriesDao series(*helper, clock);
  wait(series.addFavorite(account, SeriesListItem{.name = "Show", .seriesId = 1}));
  // Adding has already left a mark, which would satisfy the last check without any removal.
  clearMarks();
  wait(series.removeFavorite(account, 2));
  EXPECT_EQ(count("SELECT COUNT(*) FROM favorites"), 1);
  EXPECT_EQ(marks(), (std::set<std::string, std::less<>>{"favorites"}));
}

TEST_F(FavoritesTest, AFailedWriteMarksNothing) {
  FavoriteLiveDao live(*helper, clock);
  // Without the table both writes fail inside SQLite, which shows that the mark depends on the
  // write having succeeded.
  db->exec("DROP TABLE favorites");
  EXPECT_THROW(wait(live.addFavorite(account, channel(1, "A"))),
               tarvio::support::sqlite::SqliteError);
  EXPECT_THROW(wait(live.removeFavorite(account, 1)), tarvio::support::sqlite::SqliteError);
  EXPECT_TRUE(marks().empty());
}
