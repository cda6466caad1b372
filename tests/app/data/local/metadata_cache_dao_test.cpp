/*
 * Exercises the metadata cache DAO against a real SQLite table: entries are saved, read back one
 * by one or as genre maps for a batch of ids, and cleared per account. The fixture supplies the
 * database helper, clock and account, and its save helper fills in a fixed plot so that a test
 * names just the fields it varies. Raw SQL is used beside the DAO to inspect or damage stored
 * rows. The last test stands apart from the fixture, because it needs a database file that cannot
 * be opened.
 */
#include "data/local/metadata_cache_dao.h"

#include <gtest/gtest.h>

#include <QFile>

#include "app/data/local/catalogue_cache_fixture.h"

using namespace tarvio;
using namespace tarvio::data;

namespace {

using Genres = std::map<std::int64_t, std::string>;

class MetadataCacheDaoTest : public test::CatalogueCacheTest {
 protected:
  void save(std::int64_t id, MetadataContentType type, MetadataLanguage language, std::string genre,
            std::string source) {
    run(m_dao.save(m_account, id, type, language,
                   {.plot = "Plot", .genre = std::move(genre), .source = std::move(source)}));
  }

  MetadataCacheDao m_dao{m_helper, m_clock};
};

}  // namespace

TEST_F(MetadataCacheDaoTest, EntriesAreKeyedByAllFourKeys) {
  const MetadataCacheEntry first{
      .plot = "Un film", .genre = "Dramă", .source = "tmdb", .usedFallback = true};
  run(m_dao.save(m_account, 5, MetadataContentType::vod, MetadataLanguage::romanian, first));
  EXPECT_EQ(run(m_dao.get(m_account, 5, MetadataContentType::vod, MetadataLanguage::romanian)),
            first);
  EXPECT_EQ(run(m_dao.get(m_account, 5, MetadataContentType::vod, MetadataLanguage::english)),
            std::nullopt);
  EXPECT_EQ(run(m_dao.get(m_account, 5, MetadataContentType::series, MetadataLanguage::romanian)),
            std::nullopt);
  // The language is stored as a short code, not as the enum's number. The table holds a single row
  // here, so the query needs no WHERE.
  EXPECT_EQ(std::get<std::string>(*db()->queryValue("SELECT language FROM metadata_cache")), "ro");

  // This leaves usedFallback unset and has empty texts. Reading back an equal entry shows that the
  // save replaced the whole row and kept nothing of the first one.
  const MetadataCacheEntry second{.plot = "A film", .genre = "", .source = ""};
  run(m_dao.save(m_account, 5, MetadataContentType::vod, MetadataLanguage::romanian, second));
  EXPECT_EQ(intValue("SELECT COUNT(*) FROM metadata_cache"), 1);
  EXPECT_EQ(run(m_dao.get(m_account, 5, MetadataContentType::vod, MetadataLanguage::romanian)),
            second);
  // The clock has not moved since the start, so even the second save is stamped kStart.
  EXPECT_EQ(intValue("SELECT updated_at FROM metadata_cache"), kStart);

  // Text in a numeric flag column makes the row unreadable. The DAO reports that as a miss and
  // does not throw.
  db()->execute("UPDATE metadata_cache SET used_fallback = 'yes'");
  EXPECT_EQ(run(m_dao.get(m_account, 5, MetadataContentType::vod, MetadataLanguage::romanian)),
            std::nullopt);
}

TEST_F(MetadataCacheDaoTest, GenreBatches) {
  save(1, MetadataContentType::vod, MetadataLanguage::romanian, "Comedie", "tmdb");
  // The plain batch returns this blank genre as it is, while the empty genre of id 3 is left out.
  save(2, MetadataContentType::vod, MetadataLanguage::english, "  ", "provider");
  save(3, MetadataContentType::vod, MetadataLanguage::automatic, "", "tvmaze");
  save(4, MetadataContentType::vod, MetadataLanguage::romanian, "Horror", "original");
  save(5, MetadataContentType::series, MetadataLanguage::romanian, "Dramă", "tvmaze");
  // The other account reuses content id 1, so a query that forgot the account could return "Other"
  // in place of "Comedie".
  const auto other = addAccount("other");
  run(m_dao.save(other, 1, MetadataContentType::vod, MetadataLanguage::romanian,
                 {.genre = "Other", .source = "tmdb"}));

  // Id 5 exists only as a series and id 6 has no row. Both are simply absent from the VOD maps.
  const std::vector<std::int64_t> ids = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(run(m_dao.getVodGenresBatch(m_account, ids)),
            (Genres{{1, "Comedie"}, {2, "  "}, {4, "Horror"}}));
  // Id 4 has a usable genre, but its source "original" keeps it out of the trusted map.
  EXPECT_EQ(run(m_dao.getTrustedVodGenresBatch(m_account, ids)), (Genres{{1, "Comedie"}}));
  EXPECT_EQ(run(m_dao.getSeriesGenresBatch(m_account, ids)), (Genres{{5, "Dramă"}}));
  EXPECT_EQ(run(m_dao.getTrustedSeriesGenresBatch(m_account, ids)), (Genres{{5, "Dramă"}}));

  std::vector<std::int64_t> many;
  // The ids run from 1 to 1500. The match at 1400 lies deep in the list, so results gathered only
  // from its front would miss it.
  for (std::int64_t id = 0; id < 1500; ++id) many.push_back(id + 1);
  save(1400, MetadataContentType::vod, MetadataLanguage::english, "Late", "tmdb");
  EXPECT_EQ(run(m_dao.getTrustedVodGenresBatch(m_account, many)),
            (Genres{{1, "Comedie"}, {1400, "Late"}}));
}

TEST_F(MetadataCacheDaoTest, ClearAccountLeavesOtherAccounts) {
  const auto other = addAccount("other");
  save(1, MetadataContentType::vod, MetadataLanguage::romanian, "A", "tmdb");
  // Saved through the DAO directly, since the save helper writes to m_account only.
  run(m_dao.save(other, 1, MetadataContentType::vod, MetadataLanguage::romanian, {.genre = "B"}));
  run(m_dao.clearAccount(m_account));
  EXPECT_EQ(intValue("SELECT COUNT(*) FROM metadata_cache"), 1);
  EXPECT_EQ(run(m_dao.getVodGenresBatch(other, {1})), (Genres{{1, "B"}}));
}

TEST(MetadataCacheDaoEmptyBatch, DoesNotTouchTheDatabase) {
  QTemporaryDir dir;
  {
    QFile junk(dir.filePath(DatabaseHelper::kFileName));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(8192, 'x'));  // any open would fail
  }
  DatabaseHelper helper(dir.path());
  MetadataCacheDao dao(helper);
  // Account 1 does not exist either. An empty id list must give an empty map before the helper is
  // asked for a database.
  EXPECT_TRUE(support::blockingWait(dao.getVodGenresBatch(1, {})).empty());
  EXPECT_TRUE(support::blockingWait(dao.getTrustedSeriesGenresBatch(1, {})).empty());
  EXPECT_EQ(helper.openCount(), 0);
}
