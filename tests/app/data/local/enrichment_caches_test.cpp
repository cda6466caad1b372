/*
 * Checks two lookup caches kept in the database: enrichment signals read in batches by id, and
 * trailer keys that expire. Rows are often inserted with raw SQL, so the reading side is tested
 * against text the DAOs did not write themselves. The fixture supplies the helper, a connection to
 * the same file and a clock moved by hand, which makes the expiry edges exact to the millisecond.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/data/local/schema_test_util.h"
#include "app/data/local/temp_store.h"
#include "data/local/database_helper.h"
#include "data/local/metadata_enrichment_dao.h"
#include "data/local/tmdb_trailer_key_cache_dao.h"
#include "support/coro/blocking_wait.h"
#include "support/sqlite/sqlite_error.h"
#include "support/time/clock.h"

using namespace tarvio;
using namespace tarvio::data;
using support::blockingWait;

namespace {

class EnrichmentCaches : public data::test::TempDatabaseTest {};

}  // namespace

TEST_F(EnrichmentCaches, EmptyIdListTouchesNoDatabase) {
  MetadataEnrichmentDao dao(helper);
  EXPECT_TRUE(blockingWait(dao.getBatch(1, {}, "vod")).empty());
  // The empty list is answered before the database is asked for, so not even the file is opened.
  EXPECT_EQ(helper.openCount(), 0);
}

TEST_F(EnrichmentCaches, SignalsSplitTrimmedAndPerAccountAndType) {
  db()->exec(
      "INSERT INTO metadata_enrichment_cache VALUES "
      "(1, 'vod', 10, ' fr ,, it ', ' space opera || cult|', 0, 1),"
      "(1, 'vod', 11, '', '', 1, 1),"
      "(1, 'series', 10, 'KR', '', 1, 1),"
      "(2, 'vod', 10, 'DE', '', 0, 1)");
  MetadataEnrichmentDao dao(helper);
  const auto found = blockingWait(dao.getBatch(1, {10, 11, 12}, "vod"));
  // Id 12 has no row and is absent from the map, whereas id 11 has blank texts and still gets an
  // entry.
  ASSERT_EQ(found.size(), 2u);
  // Countries split at commas and genres at bars; parts are trimmed and blank ones dropped. Thus '
  // fr ,, it ' gives FR and IT, and upper case is applied to countries alone.
  EXPECT_EQ(found.at(10), (GenreEnrichmentSignals{{"FR", "IT"}, {"space opera", "cult"}, false}));
  EXPECT_EQ(found.at(11), (GenreEnrichmentSignals{{}, {}, true}));
  EXPECT_EQ(blockingWait(dao.getBatch(1, {10}, "series")).at(10).originCountries,
            std::vector<std::string>{"KR"});
}

TEST_F(EnrichmentCaches, LongIdListsAreAskedInSlices) {
  {
    auto d = db();
    for (int id = 1; id <= 1000; ++id) {
      d->execute("INSERT INTO metadata_enrichment_cache VALUES (1, 'vod', ?, 'US', '', 0, 1)", id);
    }
  }
  std::vector<std::int64_t> ids;
  for (int id = 1; id <= 1000; ++id) ids.push_back(id);
  MetadataEnrichmentDao dao(helper);
  // A thousand ids exceed the 999 bound parameters that some SQLite builds allow in one statement.
  // The full count shows that nothing is lost where slices meet.
  EXPECT_EQ(blockingWait(dao.getBatch(1, ids, "vod")).size(), 1000u);
}

TEST_F(EnrichmentCaches, AColumnOfTheWrongKindFailsTheRead) {
  // SQLite keeps a blob as a blob even in a text column, so the reader meets a wrong type, which
  // must not pass for blank text.
  db()->exec("INSERT INTO metadata_enrichment_cache VALUES (1, 'vod', 10, 'US', X'07', 0, 1)");
  MetadataEnrichmentDao dao(helper);
  EXPECT_THROW(blockingWait(dao.getBatch(1, {10}, "vod")), support::sqlite::SqliteTypeError);
}

TEST_F(EnrichmentCaches, TrailerKeysLiveFourteenDays) {
  TmdbTrailerKeyCacheDao dao(helper, clock);
  // The id is trimmed on writing and on reading, so differently padded forms meet in one row.
  blockingWait(dao.putYoutubeKey(false, " 603 ", "dQw4w9WgXcQ"));
  EXPECT_EQ(blockingWait(dao.getYoutubeKey(false, "603")), "dQw4w9WgXcQ");
  EXPECT_EQ(blockingWait(dao.getYoutubeKey(false, "  603\t")), "dQw4w9WgXcQ");
  EXPECT_FALSE(blockingWait(dao.getYoutubeKey(true, "603")));  // movie and series apart

  clock.advance(TmdbTrailerKeyCacheDao::kLifetimeMs);
  // An age equal to the lifetime is still served; one millisecond more is a miss, though the row
  // stays.
  EXPECT_EQ(blockingWait(dao.getYoutubeKey(false, "603")), "dQw4w9WgXcQ");
  clock.advance(1);
  EXPECT_FALSE(blockingWait(dao.getYoutubeKey(false, "603")));
  EXPECT_EQ(tarvio::test::intValue(*db(), "SELECT COUNT(*) FROM cache_tmdb_trailer_keys"),
            1);  // kept

  blockingWait(dao.putYoutubeKey(false, "603", "newKey12"));  // 8 characters: enough
  EXPECT_EQ(blockingWait(dao.getYoutubeKey(false, "603")), "newKey12");
}

TEST_F(EnrichmentCaches, TrailerKeysNeedAnIdAndEightCharacters) {
  TmdbTrailerKeyCacheDao dao(helper, clock);
  // Seven characters are one too few, and the second call has a good key but a blank id; neither
  // writes a row.
  blockingWait(dao.putYoutubeKey(true, "1399", "short7c"));
  blockingWait(dao.putYoutubeKey(true, "   ", "longEnoughKey"));
  EXPECT_EQ(tarvio::test::intValue(*db(), "SELECT COUNT(*) FROM cache_tmdb_trailer_keys"), 0);
  blockingWait(dao.putYoutubeKey(true, "1399", "tvKey1234"));
  blockingWait(dao.putYoutubeKey(false, "1399", "movieKey1"));
  EXPECT_EQ(blockingWait(dao.getYoutubeKey(true, "1399")), "tvKey1234");
  EXPECT_EQ(blockingWait(dao.getYoutubeKey(false, "1399")), "movieKey1");

  // A short key that reached the table some other way is not handed out.
  db()->exec("INSERT INTO cache_tmdb_trailer_keys VALUES ('77', 0, 'abc', 1700000000000)");
  EXPECT_FALSE(blockingWait(dao.getYoutubeKey(false, "77")));

  DatabaseHelper other(dir.filePath("other"));
  TmdbTrailerKeyCacheDao untouched(other, clock);
  // A blank id is a miss decided without opening this second, unused database.
  EXPECT_FALSE(blockingWait(untouched.getYoutubeKey(false, " ")));
  EXPECT_EQ(other.openCount(), 0);
}
