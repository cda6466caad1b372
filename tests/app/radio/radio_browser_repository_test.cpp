/*
 * Tests the station repository on a real cache database, a clock the tests move by hand and a
 * directory whose two mirrors can be made to fail. Get and refresh calls go through the client to
 * the directory and leave rows in the catalogue, which the peek calls then read back. Repositories
 * for different accounts run over the same database, which shows what is shared between accounts
 * and what stays with one of them.
 */
#include "radio/radio_browser_repository.h"

#include <gtest/gtest.h>

#include "radio_test_fixture.h"
#include "support/coro/blocking_wait.h"

namespace tarvio::radio {
namespace {

using support::blockingWait;
using test::kHourMs;
using test_panel::PanelFault;

RadioBrowserStation station(const std::string& uuid, std::int64_t votes) {
  return {.stationuuid = uuid, .name = uuid, .url = "http://s/" + uuid, .votes = votes};
}

class RadioBrowserRepositoryTest : public ::testing::Test {
 protected:
  // Each call makes a new repository on the same database and clock, so two accounts in one test
  // see the same catalogue rows. The interceptor has to be added before the first request, since
  // it leads requests to the test directory.
  std::unique_ptr<RadioBrowserRepository> repository(std::int64_t account) {
    auto r = std::make_unique<RadioBrowserRepository>(account, f.database, f.options({0, 1}, -1),
                                                      f.clock);
    r->client().addRequestInterceptor(f.toPanel());
    return r;
  }
  test::RadioFixture f;
};

// The url is trimmed on the way, and the uuid serves both as the custom id and as the guide id.
TEST(RadioBrowserRepositoryStream, AStationAsAChannel) {
  const RadioBrowserStation s{.stationuuid = "u-1",
                              .name = "Kiss",
                              .url = " http://k ",
                              .favicon = "http://f",
                              .countrycode = "RO",
                              .votes = 42,
                              .bitrate = 128,
                              .codec = "MP3"};
  const auto live = RadioBrowserRepository::toLiveStream(s);
  EXPECT_EQ(live.streamType, "radio_browser");
  EXPECT_EQ(live.categoryId, "radio_browser");
  EXPECT_EQ(live.customSid, "u-1");
  EXPECT_EQ(live.epgChannelId, "u-1");
  EXPECT_EQ(live.directSource, "http://k");
  EXPECT_EQ(live.streamIcon, "http://f");
  EXPECT_EQ(live.streamId, s.localStreamId());
  // The first two code points are the regional letters R and O, which together show as the flag of
  // "RO". Without country, bitrate and codec, as in the second station, only the star and the
  // votes remain, with no stray separators.
  EXPECT_EQ(live.categoryName,
            "\U0001F1F7\U0001F1F4 RO \u00B7 128 kbps \u00B7 MP3 \u00B7 \u2605 42");
  EXPECT_TRUE(live.categoryIds.empty());
  EXPECT_EQ(RadioBrowserRepository::toLiveStream({.stationuuid = "x", .votes = 3}).categoryName,
            "\u2605 3");
}

TEST_F(RadioBrowserRepositoryTest, CountryListsAreKeptUnderTheUpperCaseKey) {
  auto r = repository(1);
  const auto fetched = blockingWait(r->getByCountry("ro"));
  ASSERT_FALSE(fetched.empty());
  EXPECT_EQ(blockingWait(r->peekByCountry("RO")), fetched);
  EXPECT_EQ(blockingWait(r->peekByCountry(" ro")), fetched);
  EXPECT_TRUE(blockingWait(r->isCatalogSoftFresh("country:RO")));
}

TEST_F(RadioBrowserRepositoryTest, AFailedRefreshKeepsTheCachedList) {
  auto r = repository(1);
  const auto top = blockingWait(r->refreshTopVoted(50));
  // Both mirrors must fail, or the second could answer for the first and the refresh would
  // succeed.
  for (int i = 0; i < 2; ++i) {
    f.directory.mirror(i).setFault("/json/stations/topvote/50", PanelFault::withStatus(503));
  }
  EXPECT_THROW(blockingWait(r->refreshTopVoted(50)), std::exception);
  EXPECT_EQ(blockingWait(r->peekTopVoted()), top);
}

TEST_F(RadioBrowserRepositoryTest, LiveTitleListsMergeTheAccountsOwnSightings) {
  f.directory.setStations({});  // the directory lists nothing with extended information
  auto mine = repository(1);
  auto other = repository(2);
  blockingWait(mine->markIcyObserved(station("seen", 5)));
  const auto fetched = blockingWait(mine->refreshRdsStations(80));
  ASSERT_EQ(fetched.size(), 1u);
  EXPECT_EQ(fetched[0].stationuuid, "seen");
  EXPECT_EQ(blockingWait(mine->peekRdsStations()), fetched);
  // The shared cache row holds no sighting: another account sees only the directory's part.
  const auto theirs = blockingWait(other->peekRdsStations());
  // An empty list differs from no list here: the row exists, but it holds no station.
  ASSERT_TRUE(theirs);
  EXPECT_TRUE(theirs->empty());
}

TEST_F(RadioBrowserRepositoryTest, ASightingWinsOverTheDirectorysRecordAndTheLimitHolds) {
  auto r = repository(1);
  const auto directory = blockingWait(r->client().searchHasExtendedInfo(80));
  // Three stations are needed because the third is taken as the sighting and the limit below is 3.
  ASSERT_GE(directory.size(), 3u);
  auto heard = directory[2];
  heard.name = "Heard here";
  heard.votes = 1;
  blockingWait(r->markIcyObserved(heard));
  const auto merged = blockingWait(r->refreshRdsStations(3));
  // The limit applies to the merged list, so a sighting cannot push it to four.
  ASSERT_EQ(merged.size(), 3u);
  const auto all = blockingWait(r->refreshRdsStations(80));
  // The merge goes by uuid: the station is in both sources but appears once, under the name from
  // the sighting.
  EXPECT_EQ(std::count_if(all.begin(), all.end(),
                          [&](const auto& s) { return s.stationuuid == heard.stationuuid; }),
            1);
  EXPECT_EQ(std::find_if(all.begin(), all.end(),
                         [&](const auto& s) { return s.stationuuid == heard.stationuuid; })
                ->name,
            "Heard here");
}

TEST_F(RadioBrowserRepositoryTest, WarmUpRefreshesOnlyStaleSeedLists) {
  auto r = repository(1);
  blockingWait(r->prewarmSeedCatalog());
  for (const char* key : {"countries", "tags", "topvote", "manele", "rds", "country:RO"}) {
    EXPECT_TRUE(blockingWait(r->catalog().read(key))) << key;
  }
  f.directory.clearRequests();
  // Rows 5 hours old still count as fresh, while the 7 hours used below count as stale.
  f.clock.advance(5 * kHourMs);
  blockingWait(r->prewarmSeedCatalog());
  EXPECT_EQ(f.directory.stationRequestCount(), 0);

  // Only the tags row is old; its failed refresh leaves the older row and stops no other.
  auto db = blockingWait(f.database->database());
  db->execute("UPDATE radio_browser_catalog_cache SET fetched_at = ? WHERE cache_key = 'tags'",
              f.clock.nowMs() - 7 * kHourMs);
  db->execute("UPDATE radio_browser_catalog_cache SET fetched_at = ? WHERE cache_key = 'topvote'",
              f.clock.nowMs() - 7 * kHourMs);
  for (int i = 0; i < 2; ++i)
    f.directory.mirror(i).setFault("/json/tags", PanelFault::withStatus(503));
  const auto tagsBefore = blockingWait(r->catalog().read("tags"));
  blockingWait(r->prewarmSeedCatalog());
  // Two requests for tags are one failed try at each mirror. With the one for the top list they
  // make the total of 3, so the lists that are still fresh asked for nothing.
  EXPECT_EQ(f.directory.requestCount("/json/tags"), 2);
  EXPECT_EQ(f.directory.requestCount("/json/stations/topvote/50"), 1);
  EXPECT_EQ(f.directory.stationRequestCount(), 3);
  EXPECT_EQ(blockingWait(r->catalog().read("tags")), tagsBefore);
  EXPECT_TRUE(blockingWait(r->isCatalogSoftFresh("topvote")));
}

// Favorites and recent listens are kept per account, and account 0 has its own as well: each
// repository sees only what was written through it.
TEST_F(RadioBrowserRepositoryTest, LibraryCallsUseTheRepositorysAccount) {
  auto mine = repository(3);
  auto anonymous = repository(0);
  EXPECT_TRUE(blockingWait(mine->toggleFavorite(station("a", 1))));
  blockingWait(anonymous->recordListen(station("b", 1)));
  EXPECT_EQ(blockingWait(mine->getFavorites()).size(), 1u);
  EXPECT_TRUE(blockingWait(anonymous->getFavorites()).empty());
  EXPECT_EQ(blockingWait(anonymous->getRecent()).size(), 1u);
  EXPECT_TRUE(blockingWait(mine->getRecent()).empty());
}

}  // namespace
}  // namespace tarvio::radio
