/*
 * Tests the per-account cache of live categories and channel lists, which are kept as JSON text
 * with a save time, and for channels with two counts. A read gives std::nullopt when nothing
 * usable is cached and an empty list when an empty one was saved, and several tests rest on that
 * difference. Saving counts and clearing poisoned lists touch only part of an existing row, so
 * list, counts and time are checked separately. With lists of 5000 channels the event loop runs in
 * between, where another write can slip in.
 */
#include "data/local/live_cache_dao.h"

#include <functional>

#include <gtest/gtest.h>

#include <QTimer>

#include "app/data/local/catalogue_cache_fixture.h"
#include "data/local/cache_lifetime.h"
#include "data/local/live_stream_list_checks.h"
#include "support/sqlite/sqlite_error.h"

using namespace tarvio;
using namespace tarvio::data;

namespace {

// The category stays "7" whichever category a list is saved under; lists are compared whole, so it
// must come back unchanged.
LiveStream channel(std::int64_t num, bool archive = false) {
  return LiveStream{.num = num,
                    .name = "Channel " + std::to_string(num),
                    .streamId = 1000 + num,
                    .categoryId = "7",
                    .tvArchive = archive};
}

std::vector<LiveStream> numbered(std::initializer_list<std::int64_t> nums) {
  std::vector<LiveStream> list;
  for (const auto n : nums) list.push_back(channel(n));
  return list;
}

class LiveCacheDaoTest : public test::CatalogueCacheTest {
 protected:
  LiveCacheDao m_dao{m_helper, m_clock};
};

}  // namespace

TEST_F(LiveCacheDaoTest, CategoriesAreFreshForExactlySixHours) {
  EXPECT_EQ(run(m_dao.getCategories(m_account)), std::nullopt);
  const std::vector<LiveCategory> categories = {
      {.categoryId = "1",
       .categoryName = "Știri",
       .parentId = 0,
       .categoryImage = "http://i/1.png"},
      {.categoryId = "2", .categoryName = "Sport", .parentId = 1},
  };
  run(m_dao.saveCategories(m_account, categories));

  // The limit itself is still fresh and one millisecond more is stale. The stale row stays in the
  // table, which is why allowStale can still return it.
  m_clock.advance(kCategoryCacheLifetimeMs);
  EXPECT_EQ(run(m_dao.getCategories(m_account)), categories);
  m_clock.advance(1);
  EXPECT_EQ(run(m_dao.getCategories(m_account)), std::nullopt);
  EXPECT_EQ(run(m_dao.getCategories(m_account, /*allowStale=*/true)), categories);
  // A save time in the future is fresh.
  m_clock.set(kStart - 1000);
  EXPECT_EQ(run(m_dao.getCategories(m_account)), categories);
}

TEST_F(LiveCacheDaoTest, CategoryImageIsWrittenOnlyWhenPresentAndCountsNever) {
  run(m_dao.saveCategories(m_account,
                           {{.categoryId = "1", .categoryName = "A", .channelCount = 9},
                            {.categoryId = "2", .categoryName = "B", .categoryImage = ""},
                            {.categoryId = "3", .categoryName = "C", .categoryImage = "x"}}));
  // The stored text is compared exactly, key order included. The channel count 9 is not written,
  // an empty image is left out like a missing one, and parent_id is written even at 0.
  const auto json =
      std::get<std::string>(*db()->queryValue("SELECT categories_json FROM cache_live_categories"));
  EXPECT_EQ(json, R"([{"category_id":"1","category_name":"A","parent_id":0},)"
                  R"({"category_id":"2","category_name":"B","parent_id":0},)"
                  R"({"category_id":"3","category_name":"C","parent_id":0,"category_image":"x"}])");
}

TEST_F(LiveCacheDaoTest, StoredTextsThatAreNotListsOrNotJson) {
  struct Case {
    const char* name;
    const char* stored;
    bool cached;  // false: reads as nothing cached
  };
  // Valid JSON of the wrong shape reads as an empty list that is cached; text that does not parse
  // reads as nothing cached.
  const Case cases[] = {
      {"object instead of a list", R"({"category_id":"1"})", true},
      {"truncated JSON", R"([{"category_id":"1")", false},
      {"not JSON", "<html>", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // INSERT OR REPLACE lets each case overwrite the row of the one before. The save time equals
    // the clock, so a std::nullopt cannot come from age.
    db()->execute("INSERT OR REPLACE INTO cache_live_categories VALUES (?, ?, ?)", m_account,
                  c.stored, kStart);
    db()->execute("INSERT OR REPLACE INTO cache_live_streams VALUES (?, '5', ?, 3, 1, ?)",
                  m_account, c.stored, kStart);
    const auto categories = run(m_dao.getCategories(m_account));
    const auto streams = run(m_dao.getStreams(m_account, "5"));
    ASSERT_EQ(categories.has_value(), c.cached);
    ASSERT_EQ(streams.has_value(), c.cached);
    if (c.cached) {
      EXPECT_TRUE(categories->empty());
      EXPECT_TRUE(streams->empty());
    }
  }
  // A list with one unreadable channel keeps the others.
  db()->execute("UPDATE cache_live_streams SET streams_json = ? WHERE account_id = ?",
                R"([{"stream_id":1,"name":"A"},{"stream_id":2,"name":[1]},{"stream_id":3}])",
                m_account);
  // Only channel 2, whose name is an array, is lost; channel 3 without a name is kept.
  EXPECT_EQ(run(m_dao.getStreams(m_account, "5"))->size(), 2u);
}

TEST_F(LiveCacheDaoTest, StreamsRoundTripWithCounts) {
  auto list = numbered({1, 2, 3});
  list[1].tvArchive = true;
  list[2].categoryName = "Sport";
  run(m_dao.saveStreams(m_account, "7", list));
  // An empty list is stored as a row, so category 8 reads as empty while 9, never saved, reads as
  // nothing cached.
  run(m_dao.saveStreams(m_account, "8", {}));

  EXPECT_EQ(run(m_dao.getStreams(m_account, "7")), list);
  EXPECT_EQ(run(m_dao.getStreams(m_account, "8")), std::vector<LiveStream>{});
  EXPECT_EQ(run(m_dao.getStreams(m_account, "9")), std::nullopt);
  EXPECT_EQ(std::get<std::string>(*db()->queryValue(
                "SELECT streams_json FROM cache_live_streams WHERE category_id = '8'")),
            "[]");
  using Counts = std::map<std::string, std::int64_t>;
  EXPECT_EQ(run(m_dao.getAllStreamCounts(m_account)), (Counts{{"7", 3}, {"8", 0}}));
  EXPECT_EQ(run(m_dao.getAllCatchupCounts(m_account)), (Counts{{"7", 1}, {"8", 0}}));

  const auto other = addAccount("other");
  EXPECT_EQ(run(m_dao.getAllStreamCounts(other)), Counts{});
  EXPECT_EQ(run(m_dao.getAllCatchupCounts(other)), Counts{});
}

TEST_F(LiveCacheDaoTest, SaveStreamCountsChangesOnlyCountsOfExistingRows) {
  const auto stored = numbered({1, 2});
  run(m_dao.saveStreams(m_account, "7", stored));
  run(m_dao.saveStreams(m_account, "9", numbered({4})));
  m_clock.advance(5000);

  auto fresh = numbered({10, 11, 12});
  fresh[0].tvArchive = true;
  // Category 7 has a row: its list of two stays and only the counts and time change, so the count
  // 3 no longer matches the list. Category 8 has none and gets the list too. Category 9 is not in
  // the map and keeps its count and time.
  run(m_dao.saveStreamCounts(m_account, {{"7", fresh}, {"8", fresh}}));

  EXPECT_EQ(run(m_dao.getStreams(m_account, "7")), stored);  // list kept
  EXPECT_EQ(run(m_dao.getStreams(m_account, "8")), fresh);   // new row stores the channels
  EXPECT_EQ(run(m_dao.getAllStreamCounts(m_account)),
            (std::map<std::string, std::int64_t>{{"7", 3}, {"8", 3}, {"9", 1}}));
  EXPECT_EQ(run(m_dao.getAllCatchupCounts(m_account)),
            (std::map<std::string, std::int64_t>{{"7", 1}, {"8", 1}, {"9", 0}}));
  EXPECT_EQ(intValue("SELECT fetched_at FROM cache_live_streams WHERE category_id = '7'"),
            kStart + 5000);
  EXPECT_EQ(intValue("SELECT fetched_at FROM cache_live_streams WHERE category_id = '9'"), kStart);
}

TEST(LooksLikeBulkNumCache, LargestNumberAgainstLengthPlusFive) {
  struct Case {
    const char* name;
    std::vector<LiveStream> list;
    bool suspicious;
  };
  // A list is suspicious when its largest number exceeds its length plus 5. For three channels the
  // limit is 8, so 9 is over and 8 is not. The largest starts at 0, so negative numbers stay under
  // the limit.
  const Case cases[] = {
      {"empty", {}, false},
      {"1 2 3", numbered({1, 2, 3}), false},
      {"largest 9 of 3", numbered({1, 9, 2}), true},
      {"largest 8 of 3", numbered({8, 1, 2}), false},
      {"negatives fold from 0", numbered({-50, -2}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(looksLikeBulkNumCache(c.list), c.suspicious);
  }
}

TEST_F(LiveCacheDaoTest, PoisonedListsAreEmptiedAndCountsKept) {
  run(m_dao.saveStreams(m_account, "ok", numbered({1, 2, 3})));
  run(m_dao.saveStreams(m_account, "nine", numbered({1, 2, 9})));
  run(m_dao.saveStreams(m_account, "eight", numbered({1, 2, 8})));
  // The text cannot be parsed, so it cannot be judged and is left as it is.
  db()->execute("INSERT INTO cache_live_streams VALUES (?, 'broken', '[{', 4, 0, ?)", m_account,
                kStart);
  const auto other = addAccount("other");
  run(m_dao.saveStreams(other, "nine", numbered({1, 2, 9})));

  run(m_dao.clearPoisonedStreamLists(m_account));

  // The row is emptied, not deleted: it reads as an empty list and its count stays 3.
  EXPECT_EQ(run(m_dao.getStreams(m_account, "nine")), std::vector<LiveStream>{});
  EXPECT_EQ(run(m_dao.getStreams(m_account, "eight"))->size(), 3u);
  EXPECT_EQ(run(m_dao.getStreams(m_account, "ok"))->size(), 3u);
  EXPECT_EQ(run(m_dao.getStreams(other, "nine"))->size(), 3u);
  EXPECT_EQ(run(m_dao.getAllStreamCounts(m_account))["nine"], 3);
  EXPECT_EQ(std::get<std::string>(*db()->queryValue(
                "SELECT streams_json FROM cache_live_streams WHERE category_id = 'broken'")),
            "[{");
}

// Catalogue-sized lists are written and read off the UI loop: they round-trip as small ones do,
// a new row stores its list, and a poisoned one is emptied.
TEST_F(LiveCacheDaoTest, CatalogueSizedListsRoundTripAndPoisonedOnesAreEmptied) {
  std::vector<LiveStream> large;
  for (std::int64_t n = 1; n <= 5000; ++n) large.push_back(channel(n, n % 3 == 0));
  std::vector<LiveStream> poisoned = large;
  // One number of 90000 is far over the limit of 5005 for 5000 channels, while the untouched list
  // ends at 5000 and passes.
  poisoned.back().num = 90000;
  run(m_dao.saveStreams(m_account, "7", large));
  // Category 7 already has a row, so its count drops to 1 while its 5000 channels stay; 8 is new
  // and stores the poisoned list.
  run(m_dao.saveStreamCounts(m_account, {{"7", numbered({1})}, {"8", poisoned}}));

  EXPECT_EQ(run(m_dao.getStreams(m_account, "7")), large);
  EXPECT_EQ(run(m_dao.getStreams(m_account, "8")), poisoned);
  EXPECT_EQ(run(m_dao.getAllStreamCounts(m_account)),
            (std::map<std::string, std::int64_t>{{"7", 1}, {"8", 5000}}));
  EXPECT_EQ(run(m_dao.getAllCatchupCounts(m_account))["8"], 1666);

  run(m_dao.clearPoisonedStreamLists(m_account));
  EXPECT_EQ(run(m_dao.getStreams(m_account, "8")), std::vector<LiveStream>{});
  EXPECT_EQ(run(m_dao.getStreams(m_account, "7"))->size(), 5000u);
  EXPECT_EQ(run(m_dao.getAllStreamCounts(m_account))["8"], 5000);
}

// The statements over catalogue-sized lists let the event loop turn between them (a key press
// is handled meanwhile); a row stored during a count refresh keeps its own list, and a list
// stored anew while the lists are judged is not emptied.
TEST_F(LiveCacheDaoTest, LargeListsAreWrittenAndJudgedWithTurnsOfTheLoopBetween) {
  std::vector<LiveStream> large;
  for (std::int64_t n = 1; n <= 5000; ++n) large.push_back(channel(n, n % 2 == 0));
  auto poisoned = large;
  poisoned.back().num = 90000;
  run(m_dao.saveStreams(m_account, "7", numbered({1})));
  // The callbacks write straight to this connection, since the DAO's tasks would have to be waited
  // for inside a wait that is already running.
  const auto connection = db();
  int turns = 0;
  std::function<void()> atFirstTurn;
  QTimer ticker;
  // An interval of 0 makes the timer fire whenever the loop gets a turn, so the count shows that
  // control came back to it.
  ticker.setInterval(0);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    if (turns++ == 0 && atFirstTurn) atFirstTurn();
  });
  const auto storeDuringFirstTurn = [&](std::function<void()> store) {
    // Starting from 0 again makes the new callback run once, at the first tick. The ticker has to
    // be stopped after the call under test, or it would go on counting in later waits.
    turns = 0;
    atFirstTurn = std::move(store);
    ticker.start();
  };

  storeDuringFirstTurn([&] {
    connection->execute(
        "INSERT INTO cache_live_streams (account_id, category_id, streams_json, stream_count, "
        "fetched_at) VALUES (?, '9', '[]', 0, 1)",
        m_account);
  });
  // Row 9 did not exist when this call began. Once there it is treated as an existing one: it
  // keeps its empty list and takes the count 5000.
  run(m_dao.saveStreamCounts(m_account, {{"7", large}, {"8", poisoned}, {"9", large}}));
  ticker.stop();
  EXPECT_GT(turns, 1);
  EXPECT_EQ(run(m_dao.getStreams(m_account, "7")), numbered({1}));
  EXPECT_EQ(run(m_dao.getStreams(m_account, "8")), poisoned);
  EXPECT_EQ(run(m_dao.getStreams(m_account, "9")), std::vector<LiveStream>{});
  EXPECT_EQ(run(m_dao.getAllStreamCounts(m_account)),
            (std::map<std::string, std::int64_t>{{"7", 5000}, {"8", 5000}, {"9", 5000}}));
  EXPECT_EQ(run(m_dao.getAllCatchupCounts(m_account)),
            (std::map<std::string, std::int64_t>{{"7", 2500}, {"8", 2500}, {"9", 2500}}));
  EXPECT_EQ(intValue("SELECT COUNT(*) FROM cache_live_streams WHERE fetched_at = " +
                     std::to_string(kStart)),
            3);

  run(m_dao.saveStreams(m_account, "6", numbered({1, 2, 9})));
  run(m_dao.saveStreams(m_account, "9", poisoned));
  // Category 8 is the first large list, judged on a worker; stored anew meanwhile, it stays.
  storeDuringFirstTurn([&] {
    connection->execute(
        "UPDATE cache_live_streams SET streams_json = (SELECT streams_json FROM "
        "cache_live_streams WHERE category_id = '7') WHERE category_id = '8'");
  });
  run(m_dao.clearPoisonedStreamLists(m_account));
  ticker.stop();
  EXPECT_GT(turns, 1);
  EXPECT_EQ(run(m_dao.getStreams(m_account, "6")), std::vector<LiveStream>{});
  // The verdict on 8 came from its old text; emptying it now would lose the list stored meanwhile.
  EXPECT_EQ(run(m_dao.getStreams(m_account, "8")), numbered({1}));
  EXPECT_EQ(run(m_dao.getStreams(m_account, "9")), std::vector<LiveStream>{});
  EXPECT_EQ(run(m_dao.getStreams(m_account, "7")), numbered({1}));
  EXPECT_EQ(run(m_dao.getAllStreamCounts(m_account))["9"], 5000);
}

TEST_F(LiveCacheDaoTest, ClearAccountLeavesOtherAccounts) {
  const auto other = addAccount("other");
  for (const auto account : {m_account, other}) {
    run(m_dao.saveCategories(account, {{.categoryId = "1"}}));
    run(m_dao.saveStreams(account, "1", numbered({1})));
  }
  run(m_dao.clearAccount(m_account));
  // allowStale is true, so std::nullopt means the row is gone and not merely old.
  EXPECT_EQ(run(m_dao.getCategories(m_account, true)), std::nullopt);
  EXPECT_EQ(run(m_dao.getStreams(m_account, "1")), std::nullopt);
  EXPECT_TRUE(run(m_dao.getCategories(other)).has_value());
  EXPECT_TRUE(run(m_dao.getStreams(other, "1")).has_value());
}

TEST_F(LiveCacheDaoTest, SavesForAnUnknownAccountFail) {
  // No account has this id, so SQLite refuses the row; the error must reach the caller and leave
  // nothing behind.
  EXPECT_THROW(run(m_dao.saveStreams(m_account + 50, "1", numbered({1}))),
               support::sqlite::SqliteError);
  EXPECT_THROW(run(m_dao.saveStreamCounts(m_account + 50, {{"1", numbered({1})}})),
               support::sqlite::SqliteError);
  EXPECT_EQ(intValue("SELECT COUNT(*) FROM cache_live_streams"), 0);
}

TEST_F(LiveCacheDaoTest, RowsOfAnotherKindAreSkipped) {
  run(m_dao.saveStreams(m_account, "1", numbered({1})));
  run(m_dao.saveStreams(m_account, "2", numbered({1, 2})));
  // SQLite keeps text in a column meant for numbers. The row is left out and the other still
  // counts.
  db()->execute("UPDATE cache_live_streams SET stream_count = 'many' WHERE category_id = '1'");
  EXPECT_EQ(run(m_dao.getAllStreamCounts(m_account)),
            (std::map<std::string, std::int64_t>{{"2", 2}}));
  db()->execute("UPDATE cache_live_streams SET streams_json = x'5b5d' WHERE category_id = '2'");
  EXPECT_EQ(run(m_dao.getStreams(m_account, "2")), std::nullopt);
  db()->execute("INSERT INTO cache_live_categories VALUES (?, '[]', 'yesterday')", m_account);
  // allowStale rules out age as the cause: the save time is text.
  EXPECT_EQ(run(m_dao.getCategories(m_account, true)), std::nullopt);
}
