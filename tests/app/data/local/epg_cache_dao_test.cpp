/*
 * Tests two guide caches, one keyed by stream number and one by channel key, which store listings
 * as JSON beside the time they were fetched. Most tests save through a DAO, move the manual clock
 * or damage the row with direct SQL, and then read it back singly and for the whole account. Both
 * ways of reading must agree on what has expired, and a bad row must not hide the good ones.
 * Whole-guide saves and the removal of accounts are covered at the end.
 */
#include "data/local/epg_cache_dao.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "data/local/database_helper.h"
#include "data/local/epg_xmltv_cache_dao.h"
#include "support/coro/blocking_wait.h"
#include "support/time/clock.h"

using namespace tarvio;
using data::EpgEntry;
using support::blockingWait;

namespace {

constexpr std::int64_t kT0 = 1'709'323'200'000;  // 2024-03-01 20:00 UTC
constexpr std::int64_t kDay = 86'400'000;
constexpr std::int64_t kHalfHour = 1'800'000;

// The id and the stop time follow from the start: 100 gives "p100" and 1900, so an entry starting
// at 1900 follows on directly.
EpgEntry entry(std::string title, std::int64_t start) {
  return EpgEntry{.id = "p" + std::to_string(start),
                  .title = std::move(title),
                  .description = "Zm9vYmFy",  // looks like base64 of "foobar"
                  .startTimestamp = start,
                  .stopTimestamp = start + 1800,
                  .streamId = "7",
                  .source = "Xtream"};
}

// Members are built in the order they are declared, so the folder must come before the helper, and
// the helper and clock before the DAOs that are given them. Destruction runs backwards, which lets
// go of the database before the folder is deleted.
class GuideCacheTest : public ::testing::Test {
 protected:
  // The accounts must exist before guides are saved, as short guide rows are tied to an account.
  // Two accounts on one server let the tests show that clearing one spares the other.
  void SetUp() override {
    m_db = blockingWait(m_helper.database());
    m_db->execute("INSERT INTO accounts (server_url, username, password) VALUES (?, ?, '')",
                  "http://panel.test", "viewer");
    m_account = m_db->lastInsertRowId();
    m_db->execute("INSERT INTO accounts (server_url, username, password) VALUES (?, ?, '')",
                  "http://panel.test", "other");
    m_other = m_db->lastInsertRowId();
  }

  QTemporaryDir m_dir;
  data::DatabaseHelper m_helper{m_dir.path()};
  support::ManualClock m_clock{kT0};
  std::shared_ptr<support::sqlite::Database> m_db;
  std::int64_t m_account = 0;
  std::int64_t m_other = 0;
  data::EpgCacheDao m_short{m_helper, m_clock};
  data::EpgXmltvCacheDao m_xmltv{m_helper, m_clock};
};

TEST_F(GuideCacheTest, ShortGuideLifetimesAtTheirEdges) {
  struct Case {
    const char* name;
    // Milliseconds between saving and reading; a negative age means the clock was set back after
    // the save.
    std::int64_t age;
    // Being served and wanting a refresh are separate answers. Between 30 minutes and 24 hours
    // both are true, so an old guide can be shown while a new one is fetched.
    bool served;
    bool wantsRefresh;
  };
  const Case cases[] = {
      {"fresh", 0, true, false},
      {"exactly 30 min", kHalfHour, true, false},
      {"30 min and 1 ms", kHalfHour + 1, true, true},
      {"exactly 24 h", kDay, true, true},
      {"24 h and 1 ms", kDay + 1, false, true},
      {"saved in the future", -kDay, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The clock returns to the start so that each case saves at the same moment, replacing the row
    // of the case before.
    m_clock.set(kT0);
    blockingWait(m_short.saveListings(m_account, 7, {entry("News", 100)}));
    m_clock.set(kT0 + c.age);
    const auto listings = blockingWait(m_short.getListings(m_account, 7));
    EXPECT_EQ(listings.has_value(), c.served);
    EXPECT_EQ(blockingWait(m_short.needsRefresh(m_account, 7)), c.wantsRefresh);
    // The account-wide read must apply the same 24 hour limit as the single read.
    EXPECT_EQ(blockingWait(m_short.getAllListingsForAccount(m_account)).size(), c.served ? 1u : 0u);
  }
  EXPECT_TRUE(blockingWait(m_short.needsRefresh(m_account, 8)));  // no row
}

TEST_F(GuideCacheTest, XmltvGuideLifetimeAtItsEdge) {
  blockingWait(m_xmltv.saveListings(m_account, "ch.one", {entry("News", 100)}));
  m_clock.set(kT0 + kDay);
  EXPECT_TRUE(blockingWait(m_xmltv.getListings(m_account, "ch.one")).has_value());
  EXPECT_EQ(blockingWait(m_xmltv.getAllListingsForAccount(m_account)).size(), 1u);
  // The limit is inclusive: exactly one day is still served, and the next millisecond is not.
  m_clock.set(kT0 + kDay + 1);
  EXPECT_FALSE(blockingWait(m_xmltv.getListings(m_account, "ch.one")).has_value());
  EXPECT_TRUE(blockingWait(m_xmltv.getAllListingsForAccount(m_account)).empty());
}

TEST_F(GuideCacheTest, EntriesComeBackExactlyAsStored) {
  // Titles that happen to be base64 stay as they were stored: no second decoding.
  const std::vector<EpgEntry> entries = {entry("SGVsbG8=", 100), entry("Știri", 1900)};
  blockingWait(m_short.saveListings(m_account, 7, entries));
  blockingWait(m_xmltv.saveListings(m_account, "ch.one", entries));
  EXPECT_EQ(blockingWait(m_short.getListings(m_account, 7)), entries);
  EXPECT_EQ(blockingWait(m_xmltv.getListings(m_account, "ch.one")), entries);
  EXPECT_EQ(blockingWait(m_short.getAllListingsForAccount(m_account)).at(7), entries);
  EXPECT_EQ(blockingWait(m_xmltv.getAllListingsForAccount(m_account)).at("ch.one"), entries);
}

TEST_F(GuideCacheTest, StoredShapesOtherThanTheirOwn) {
  // Writes JSON straight into the table, so shapes the DAOs would not save can be tested. The
  // fetch time equals the clock, so no row is missed because of its age. The key is auto because
  // one table uses numbers and the other text.
  const auto put = [&](const char* table, const char* keyColumn, auto key, const char* json) {
    m_db->execute(std::string("INSERT OR REPLACE INTO ") + table + " (account_id, " + keyColumn +
                      ", listings_json, fetched_at) VALUES (?, ?, ?, ?)",
                  m_account, key, json, kT0);
  };
  put("cache_epg_short", "stream_id", 1, R"([{"title":"a"}])");
  put("cache_epg_short", "stream_id", 2, R"({"epg_listings":[]})");
  // The 5 is not an object and is dropped, while the entry beside it is kept.
  put("cache_epg_short", "stream_id", 3, R"({"epg_listings":[{"title":"kept"},5]})");
  put("cache_epg_xmltv", "channel_key", "list", R"([{"title":"kept"},"junk",7])");
  // The two tables expect opposite shapes: here the list must be bare, and the object form that
  // suits the short guide counts as a miss.
  put("cache_epg_xmltv", "channel_key", "object", R"({"epg_listings":[{"title":"a"}]})");
  put("cache_epg_xmltv", "channel_key", "", R"([{"title":"no key"}])");

  // The short guide reads a bare list as an empty guide, not as no row.
  EXPECT_EQ(blockingWait(m_short.getListings(m_account, 1)), std::vector<EpgEntry>{});
  EXPECT_EQ(blockingWait(m_short.getListings(m_account, 3))->size(), 1u);
  EXPECT_EQ(blockingWait(m_xmltv.getListings(m_account, "list"))->at(0).title, "kept");
  EXPECT_EQ(blockingWait(m_xmltv.getListings(m_account, "object")), std::nullopt);

  // Empty lists, other shapes and empty keys are left out of the account's maps.
  const auto shortAll = blockingWait(m_short.getAllListingsForAccount(m_account));
  // Stream 1 has the wrong shape and stream 2 an empty list, which leaves stream 3.
  ASSERT_EQ(shortAll.size(), 1u);
  EXPECT_EQ(shortAll.begin()->first, 3);
  const auto xmltvAll = blockingWait(m_xmltv.getAllListingsForAccount(m_account));
  ASSERT_EQ(xmltvAll.size(), 1u);
  EXPECT_EQ(xmltvAll.begin()->first, "list");
}

TEST_F(GuideCacheTest, ACorruptRowIsSkippedNotFatal) {
  blockingWait(m_short.saveListings(m_account, 1, {entry("One", 100)}));
  blockingWait(m_short.saveListings(m_account, 2, {entry("Two", 100)}));
  blockingWait(m_xmltv.saveListings(m_account, "a", {entry("A", 100)}));
  blockingWait(m_xmltv.saveListings(m_account, "b", {entry("B", 100)}));
  // Two kinds of damage are tried: JSON cut off in the middle here, and a blob in place of text
  // below.
  m_db->execute(
      "UPDATE cache_epg_short SET listings_json = '{\"epg_listings\":[{\"ti' "
      "WHERE stream_id = 2");
  m_db->execute("UPDATE cache_epg_xmltv SET listings_json = X'00FF' WHERE channel_key = 'b'");

  const auto shortAll = blockingWait(m_short.getAllListingsForAccount(m_account));
  ASSERT_EQ(shortAll.size(), 1u);
  EXPECT_EQ(shortAll.at(1).at(0).title, "One");
  const auto xmltvAll = blockingWait(m_xmltv.getAllListingsForAccount(m_account));
  ASSERT_EQ(xmltvAll.size(), 1u);
  EXPECT_EQ(xmltvAll.at("a").at(0).title, "A");
  // A single read of the broken row is a miss, so the next answer from the source replaces it.
  EXPECT_EQ(blockingWait(m_short.getListings(m_account, 2)), std::nullopt);
  EXPECT_EQ(blockingWait(m_xmltv.getListings(m_account, "b")), std::nullopt);
  blockingWait(m_short.saveListings(m_account, 2, {entry("Two again", 100)}));
  EXPECT_EQ(blockingWait(m_short.getListings(m_account, 2))->at(0).title, "Two again");
}

TEST_F(GuideCacheTest, SavingAWholeGuideIsAllOrNothing) {
  blockingWait(m_xmltv.saveListings(m_account, "old", {entry("Old", 100)}));
  const data::GuideChannelLists channels = {
      {"a", {entry("A", 100)}}, {"empty", {}}, {"b", {entry("B", 100), entry("B2", 1900)}}};
  // The channel without entries is neither counted nor stored, so three channels yield 2.
  EXPECT_EQ(blockingWait(m_xmltv.saveAllListings(m_account, channels)), 2);
  const auto all = blockingWait(m_xmltv.getAllListingsForAccount(m_account));
  // The third is "old": saving a whole guide adds to the rows already there and does not clear
  // them first.
  EXPECT_EQ(all.size(), 3u);
  EXPECT_EQ(all.at("b").size(), 2u);

  // A write that fails halfway leaves the cache as it was.
  m_db->exec(
      "CREATE TRIGGER refuse_c BEFORE INSERT ON cache_epg_xmltv WHEN NEW.channel_key = 'c' "
      "BEGIN SELECT RAISE(ABORT, 'disk trouble'); END");
  const data::GuideChannelLists next = {{"a", {entry("A new", 100)}}, {"c", {entry("C", 100)}}};
  // RAISE(ABORT) undoes just the statement that hit it. Undoing a row for "a" written by an
  // earlier statement needs the whole save to be rolled back.
  EXPECT_THROW(blockingWait(m_xmltv.saveAllListings(m_account, next)), std::exception);
  // Still "A" and not "A new", so no part of the failed save remained.
  EXPECT_EQ(blockingWait(m_xmltv.getListings(m_account, "a"))->at(0).title, "A");
  EXPECT_EQ(blockingWait(m_xmltv.getAllListingsForAccount(m_account)).size(), 3u);
}

TEST_F(GuideCacheTest, ClearingAndDeletingAccounts) {
  for (const auto account : {m_account, m_other}) {
    blockingWait(m_short.saveListings(account, 7, {entry("News", 100)}));
    blockingWait(m_xmltv.saveListings(account, "ch", {entry("News", 100)}));
  }
  blockingWait(m_short.clearAccount(m_other));
  blockingWait(m_xmltv.clearAccount(m_other));
  EXPECT_EQ(blockingWait(m_short.getListings(m_other, 7)), std::nullopt);
  EXPECT_EQ(blockingWait(m_xmltv.getListings(m_other, "ch")), std::nullopt);
  // Both accounts used the same stream number, so this shows that clearing goes by account as
  // well.
  EXPECT_TRUE(blockingWait(m_short.getListings(m_account, 7)).has_value());

  // The short guide belongs to the account; the XMLTV rows stay until cleared.
  m_db->execute("DELETE FROM accounts WHERE id = ?", m_account);
  EXPECT_EQ(blockingWait(m_short.getListings(m_account, 7)), std::nullopt);
  EXPECT_TRUE(blockingWait(m_xmltv.getListings(m_account, "ch")).has_value());
}

}  // namespace
