/*
 * Checks the cached catalogue of radio lists against a real database in a temporary directory,
 * with a clock that moves only when a test advances it. Most tests go through the DAO's own write
 * and read calls, and some plant rows with raw SQL to get ages and payloads that a normal write
 * would not leave behind. Time drives much of the behaviour: the same clock value stamps rows, and
 * the freshness and pruning checks measure ages back from it. Typed lists are stored as JSON text,
 * so decoding is tested both through the DAO and directly.
 */
#include "radio/local/radio_browser_catalog_dao.h"

#include <gtest/gtest.h>

#include "radio_test_fixture.h"
#include "support/coro/blocking_wait.h"
#include "support/json/json_error.h"

namespace tarvio::radio {
namespace {

using support::blockingWait;
using test::kHourMs;
using test::kNowMs;

class RadioBrowserCatalogDaoTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  support::ManualClock clock{kNowMs};
  data::DatabaseHelper helper{dir.path()};
  RadioBrowserCatalogDao dao{helper, clock};

  // Bypasses the DAO so that a test can pick the payload and the fetch time freely. The hash
  // column gets the literal 'h', which is no real digest, so these rows suit tests that do not
  // compare hashes.
  void putRow(const std::string& key, const std::string& payload, std::int64_t fetchedAt) {
    auto db = blockingWait(helper.database());
    db->execute("INSERT OR REPLACE INTO radio_browser_catalog_cache VALUES (?, ?, 'h', ?)", key,
                payload, fetchedAt);
  }
};

TEST_F(RadioBrowserCatalogDaoTest, AnUnchangedPayloadOnlyMovesTheTime) {
  EXPECT_TRUE(blockingWait(dao.write("topvote", "[1]")));
  const auto first = blockingWait(dao.read("topvote"));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->contentHash.size(), 64u);
  EXPECT_EQ(first->fetchedAt, kNowMs);

  clock.advance(5000);
  // False means the content did not change, not that the write failed: the reads below show the
  // same payload and hash but a fetch time 5000 ms later.
  EXPECT_FALSE(blockingWait(dao.write("topvote", "[1]")));
  const auto second = blockingWait(dao.read("topvote"));
  EXPECT_EQ(second->payloadJson, "[1]");
  EXPECT_EQ(second->contentHash, first->contentHash);
  EXPECT_EQ(second->fetchedAt, kNowMs + 5000);

  clock.advance(5000);
  EXPECT_TRUE(blockingWait(dao.write("topvote", "[2]")));
  const auto third = blockingWait(dao.read("topvote"));
  EXPECT_EQ(third->payloadJson, "[2]");
  EXPECT_NE(third->contentHash, first->contentHash);
  EXPECT_EQ(third->fetchedAt, kNowMs + 10000);
}

// "abc" is a standard SHA-256 example, so the expected text pins both the algorithm and the
// lower-case hex form. A change to either would make every stored hash look different from a fresh
// one.
TEST_F(RadioBrowserCatalogDaoTest, TheDigestIsSha256OfThePayload) {
  blockingWait(dao.write("tags", "abc"));
  EXPECT_EQ(blockingWait(dao.read("tags"))->contentHash,
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST_F(RadioBrowserCatalogDaoTest, AnEmptyRowReadsAsNoneAndIsReplaced) {
  putRow("tags", "", kNowMs);
  EXPECT_FALSE(blockingWait(dao.read("tags")));
  EXPECT_FALSE(blockingWait(dao.read("nothing")));
  // The empty row counts as no content, so this first real write reports a change.
  EXPECT_TRUE(blockingWait(dao.write("tags", "[]")));
  EXPECT_EQ(blockingWait(dao.read("tags"))->payloadJson, "[]");
}

TEST_F(RadioBrowserCatalogDaoTest, SoftFreshnessEdges) {
  const auto at = [](std::int64_t fetchedAt) {
    return std::optional(CachedCatalogPayload{.payloadJson = "[]", .fetchedAt = fetchedAt});
  };
  // One minute inside the six-hour limit is still fresh. Exactly six hours is not, so the
  // comparison is strict. A time of 0 and a missing payload are both stale.
  EXPECT_TRUE(dao.isSoftFresh(at(kNowMs - 6 * kHourMs + 60'000)));
  EXPECT_FALSE(dao.isSoftFresh(at(kNowMs - 6 * kHourMs)));
  EXPECT_FALSE(dao.isSoftFresh(at(kNowMs - 7 * kHourMs)));
  EXPECT_FALSE(dao.isSoftFresh(at(0)));
  EXPECT_FALSE(dao.isSoftFresh(std::nullopt));
}

TEST_F(RadioBrowserCatalogDaoTest, PruningKeepsSeedListsAndUndatedRows) {
  // The LL suffix keeps the product in 64 bits: 31 days are 2,678,400,000 ms, more than a 32-bit
  // int can hold.
  const std::int64_t old = kNowMs - 31LL * 24 * kHourMs;
  for (const char* seed : {"countries", "tags", "topvote", "manele", "rds", "country:RO"}) {
    putRow(seed, "[]", old);
  }
  putRow("country:DE", "[]", old);
  putRow("tag:rock", "[]", old);
  putRow("tag:jazz", "[]", 0);
  putRow("country:FR", "[]", kNowMs - 29LL * 24 * kHourMs);
  // Only country:DE and tag:rock go. The seed keys are just as old but exempt, tag:jazz has time
  // 0, which counts as undated rather than ancient, and country:FR is 29 days old.
  EXPECT_EQ(blockingWait(dao.pruneStaleBrowseKeys()), 2);
  EXPECT_FALSE(blockingWait(dao.read("country:DE")));
  EXPECT_FALSE(blockingWait(dao.read("tag:rock")));
  for (const char* kept :
       {"countries", "tags", "topvote", "manele", "rds", "country:RO", "tag:jazz", "country:FR"}) {
    EXPECT_TRUE(blockingWait(dao.read(kept))) << kept;
  }
}

TEST_F(RadioBrowserCatalogDaoTest, KeysNormaliseCase) {
  // Both keys are trimmed, but a country code goes to upper case and a tag to lower case. Spaces
  // inside a tag stay.
  EXPECT_EQ(RadioBrowserCatalogDao::keyCountry("  ro "), "country:RO");
  EXPECT_EQ(RadioBrowserCatalogDao::keyTag("  Hip Hop "), "tag:hip hop");
}

TEST_F(RadioBrowserCatalogDaoTest, StationListsRoundTripAndDropUnplayableEntries) {
  const std::vector<RadioBrowserStation> stations{
      {.stationuuid = "a", .name = "A", .url = "http://a", .votes = 3, .hls = true},
      {.stationuuid = "b", .name = "B", .urlResolved = "http://b", .codec = "AAC"}};
  EXPECT_TRUE(blockingWait(dao.writeStations("topvote", stations)));
  EXPECT_EQ(blockingWait(dao.readStations("topvote")), stations);

  // The first element has no id, the second has only blank addresses, and the third has an id and
  // a resolved address. Only the third can be played, so it alone survives.
  putRow("manele",
         R"([{"url":"http://x"},{"stationuuid":"y","url":" ","url_resolved":""},)"
         R"({"stationuuid":"z","url_resolved":"http://z"}])",
         kNowMs);
  const auto read = blockingWait(dao.readStations("manele"));
  ASSERT_TRUE(read);
  ASSERT_EQ(read->size(), 1u);
  EXPECT_EQ((*read)[0].stationuuid, "z");

  // An empty list is stored as "[]", which reads back as a present but empty list. That differs
  // from an empty payload, which reads as no row.
  EXPECT_TRUE(blockingWait(dao.writeTags({})));
  EXPECT_EQ(blockingWait(dao.read("tags"))->payloadJson, "[]");
  const auto tags = blockingWait(dao.readTags());
  ASSERT_TRUE(tags);
  EXPECT_TRUE(tags->empty());

  const std::vector<RadioBrowserCountry> countries{
      {.name = "Romania", .iso31661 = "RO", .stationcount = 9}};
  blockingWait(dao.writeCountries(countries));
  EXPECT_EQ(blockingWait(dao.readCountries()), countries);
}

TEST_F(RadioBrowserCatalogDaoTest, AnUnreadablePayloadIsACacheMiss) {
  putRow("topvote", "[{\"stationuuid\":", kNowMs);
  EXPECT_FALSE(blockingWait(dao.readStations("topvote")));
  // One bad element is skipped, the rest reads.
  putRow("tags", R"([{"name":7},{"name":"pop","stationcount":1}])", kNowMs);
  EXPECT_EQ(blockingWait(dao.readTags())->size(), 1u);
  // The static decoder throws on broken JSON, whereas readStations turns the same kind of damage
  // into a miss. Valid JSON that is not an array decodes to no stations.
  EXPECT_THROW(RadioBrowserCatalogDao::decodeStations("{"), support::json::JsonError);
  EXPECT_TRUE(RadioBrowserCatalogDao::decodeStations("{}").empty());
}

}  // namespace
}  // namespace tarvio::radio
