/*
 * Exercises the per-account store of favourites, recent listens and stations sighted through
 * stream metadata, on a real database in a temporary directory. Each test writes through the DAO
 * and reads lists back newest first, moving a manual clock between writes so that their order is
 * defined. Where the public calls cannot show the stored form, a test opens the same database
 * through the helper and queries, inserts or drops tables directly. The last tests pin what
 * happens when a payload or a whole table is unusable.
 */
#include "radio/local/radio_browser_library_dao.h"

#include <gtest/gtest.h>

#include "radio_test_fixture.h"
#include "support/coro/blocking_wait.h"

namespace tarvio::radio {
namespace {

using support::blockingWait;

// The address is padded with two spaces on each side on purpose, so a test can see that the stored
// play address is trimmed. No resolved address is set, which leaves this one as the only source
// for it.
RadioBrowserStation station(const std::string& uuid, std::int64_t votes = 0) {
  return {.stationuuid = uuid,
          .name = "Radio " + uuid,
          .url = "  http://r/" + uuid + "  ",
          .countrycode = "RO",
          .votes = votes,
          .bitrate = 128,
          .codec = "MP3"};
}

// Keeps the order of the list, so comparing the result checks sorting as well as membership.
std::vector<std::string> uuids(const std::vector<RadioBrowserStation>& stations) {
  std::vector<std::string> out;
  for (const auto& s : stations) out.push_back(s.stationuuid);
  return out;
}

class RadioBrowserLibraryDaoTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  support::ManualClock clock{test::kNowMs};
  data::DatabaseHelper helper{dir.path()};
  RadioBrowserLibraryDao dao{helper, clock};
};

TEST_F(RadioBrowserLibraryDaoTest, ToggleAddsThenRemovesAndLeavesRecentAlone) {
  blockingWait(dao.recordListen(1, station("a")));
  // The clock stands still unless advanced. Without this step both writes would carry the same
  // time.
  clock.advance(10);
  EXPECT_TRUE(blockingWait(dao.toggleFavorite(1, station("a"))));
  EXPECT_EQ(uuids(blockingWait(dao.getFavorites(1))), std::vector<std::string>{"a"});
  clock.advance(10);
  EXPECT_FALSE(blockingWait(dao.toggleFavorite(1, station("a"))));
  EXPECT_TRUE(blockingWait(dao.getFavorites(1)).empty());
  // The listen survives although the favourite with the same id was removed: the two kinds are
  // separate entries for one station.
  EXPECT_EQ(uuids(blockingWait(dao.getRecent(1))), std::vector<std::string>{"a"});
}

TEST_F(RadioBrowserLibraryDaoTest, AddingAgainMovesAFavouriteToTheTop) {
  // Station a is added at +0, b at +10 and a again at +20 ms. The second add renews the time
  // instead of making a duplicate, so the list is a, b.
  for (const char* uuid : {"a", "b", "a"}) {
    blockingWait(dao.addFavorite(1, station(uuid)));
    clock.advance(10);
  }
  EXPECT_EQ(uuids(blockingWait(dao.getFavorites(1))), (std::vector<std::string>{"a", "b"}));
}

TEST_F(RadioBrowserLibraryDaoTest, RecentKeepsTheNewestThirty) {
  // Thirty-one listens, s0 to s30, are one more than the list holds, so the oldest, s0, drops out
  // and s1 becomes the last.
  for (int i = 0; i < 31; ++i) {
    blockingWait(dao.recordListen(1, station("s" + std::to_string(i))));
    clock.advance(10);
  }
  auto recent = blockingWait(dao.getRecent(1));
  ASSERT_EQ(recent.size(), 30u);
  EXPECT_EQ(recent.front().stationuuid, "s30");
  EXPECT_EQ(recent.back().stationuuid, "s1");

  // s5 is already in the list, so it moves to the front and nothing has to leave: the size stays
  // 30 and s1 is still the last.
  blockingWait(dao.recordListen(1, station("s5")));
  recent = blockingWait(dao.getRecent(1));
  EXPECT_EQ(recent.size(), 30u);
  EXPECT_EQ(recent.front().stationuuid, "s5");
  EXPECT_EQ(recent.back().stationuuid, "s1");
}

TEST_F(RadioBrowserLibraryDaoTest, AccountsHaveLibrariesOfTheirOwn) {
  blockingWait(dao.addFavorite(1, station("a")));
  // Account 0 is an account like the others here, not a wildcard that sees or shares the rows of
  // account 1.
  blockingWait(dao.addFavorite(0, station("b")));
  blockingWait(dao.recordListen(2, station("c")));
  blockingWait(dao.recordIcyObserved(2, station("d")));
  EXPECT_EQ(uuids(blockingWait(dao.getFavorites(1))), std::vector<std::string>{"a"});
  EXPECT_EQ(uuids(blockingWait(dao.getFavorites(0))), std::vector<std::string>{"b"});
  EXPECT_TRUE(blockingWait(dao.getRecent(1)).empty());
  EXPECT_TRUE(blockingWait(dao.getIcyObserved(1)).empty());
  EXPECT_FALSE(blockingWait(dao.isFavorite(2, "a")));
  // Removing a favourite the account does not have must pass quietly and leave the row of account
  // 1 with the same station id alone.
  blockingWait(dao.removeFavorite(2, "a"));
  EXPECT_TRUE(blockingWait(dao.isFavorite(1, "a")));
}

TEST_F(RadioBrowserLibraryDaoTest, SightingsAreKeptAndReadEightyAtATime) {
  // Unlike recent listens, sightings are not trimmed on write. The limit of 80 applies to reading
  // only, which is why the rows are counted in the table: 85 are stored, 80 come back, led by i84.
  for (int i = 0; i < 85; ++i) {
    blockingWait(dao.recordIcyObserved(1, station("i" + std::to_string(i))));
    clock.advance(10);
  }
  const auto seen = blockingWait(dao.getIcyObserved(1));
  ASSERT_EQ(seen.size(), 80u);
  EXPECT_EQ(seen.front().stationuuid, "i84");
  auto db = blockingWait(helper.database());
  auto count = db->prepare("SELECT COUNT(*) FROM radio_browser_icy");
  ASSERT_TRUE(count.step());
  EXPECT_EQ(count.columnInt(0), 85);
}

TEST_F(RadioBrowserLibraryDaoTest, StoresThePlayAddressAndTheWholeRecord) {
  blockingWait(dao.addFavorite(1, station("a", 7)));
  auto db = blockingWait(helper.database());
  auto row = db->prepare("SELECT url_resolved, votes, bitrate FROM radio_browser_library");
  ASSERT_TRUE(row.step());
  // The column holds the trimmed address, taken from the plain one because the station has no
  // resolved address.
  EXPECT_EQ(row.columnText(0), "http://r/a");
  EXPECT_EQ(row.columnInt(1), 7);
  EXPECT_EQ(blockingWait(dao.getFavorites(1)).front(), station("a", 7));
}

TEST_F(RadioBrowserLibraryDaoTest, ABrokenPayloadFallsBackToTheColumns) {
  auto db = blockingWait(helper.database());
  const char* insert =
      "INSERT INTO radio_browser_library (account_id, stationuuid, kind, name, favicon, "
      "url_resolved, countrycode, tags, bitrate, votes, language, payload_json, updated_at) "
      "VALUES (1, ?, 'favorite', 'Col', 'http://f', ?, 'DE', 'pop', 96, 5, 'german', ?, ?)";
  // The last value is the update time, so the rows would read x, y, z. The payload of x does not
  // parse and its columns take over. Row y has neither a usable payload nor an address and is left
  // out. Row z has a name of the wrong type, so only its name comes from the column.
  db->execute(insert, "x", "http://x", "{broken", 3);
  db->execute(insert, "y", "", "[]", 2);
  db->execute(insert, "z", "http://z", R"({"stationuuid":"z","name":4})", 1);
  const auto favorites = blockingWait(dao.getFavorites(1));
  ASSERT_EQ(favorites.size(), 2u);
  // The table has a single address column, so a station rebuilt from columns carries that value in
  // both address fields.
  const RadioBrowserStation expected{.stationuuid = "x",
                                     .name = "Col",
                                     .url = "http://x",
                                     .urlResolved = "http://x",
                                     .favicon = "http://f",
                                     .tags = "pop",
                                     .countrycode = "DE",
                                     .language = "german",
                                     .votes = 5,
                                     .bitrate = 96,
                                     .hasExtendedInfo = true};
  EXPECT_EQ(favorites[0], expected);
  EXPECT_EQ(favorites[1].stationuuid, "z");
  EXPECT_EQ(favorites[1].name, "Col");
}

TEST_F(RadioBrowserLibraryDaoTest, ListensAndSightingsNeverFail) {
  auto db = blockingWait(helper.database());
  // With the tables gone, every statement on them fails. Recording is a side effect of playback
  // and swallows the error, while reading a list passes it on to the caller.
  db->execute("DROP TABLE radio_browser_icy");
  db->execute("DROP TABLE radio_browser_library");
  EXPECT_NO_THROW(blockingWait(dao.recordListen(1, station("a"))));
  EXPECT_NO_THROW(blockingWait(dao.recordIcyObserved(1, station("a"))));
  EXPECT_ANY_THROW(blockingWait(dao.getFavorites(1)));
}

}  // namespace
}  // namespace tarvio::radio
