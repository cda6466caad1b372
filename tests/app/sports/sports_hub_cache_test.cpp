/*
 * Runs the cache service against a SQLite file in a temporary folder and checks what its reads
 * give back. The seeder writes rows of key, payload text, fetch time and lifetime; the service
 * finds a row by key, weighs its age against a hand-set clock and decodes the JSON. blockingWait
 * turns each asynchronous call into a plain value or an exception. Three outcomes must stay apart:
 * no value, a list that may be empty, and a thrown error. The last two tests go below the service,
 * to how the helper opens the database and shares it.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "sports/sports_hub_cache_service.h"
#include "sports/sports_hub_cache_ttl.h"
#include "sports/sports_hub_database_helper.h"
#include "sports_hub_seeder.h"
#include "sports_test_support.h"
#include "support/coro/blocking_wait.h"
#include "support/json/json_error.h"
#include "support/log_capture.h"
#include "support/sqlite/sqlite_error.h"

using namespace tarvio::sports;
using tarvio::support::blockingWait;
using tarvio::support::ManualClock;
using tarvio::support::json::JsonParseError;
using tarvio::support::json::JsonTypeError;
using tarvio::test_panel::SportsHubSeeder;

namespace {

// Serves as both the clock's starting time and the fetch time of the seeded rows, so a row has age
// 0 until a test moves the clock.
constexpr std::int64_t kFetched = 1'780'000'000'000;

class SportsHubCache : public ::testing::Test {
 protected:
  // The order of these members matters: helper takes the folder's path, and service takes helper
  // and clock, so each is built after what it uses. Destruction runs the other way and removes the
  // folder last.
  QTemporaryDir dir;
  ManualClock clock{kFetched};
  SportsHubDatabaseHelper helper{dir.path()};
  SportsHubCacheService service{helper, clock};

  std::vector<std::string> texts(tarvio::support::sqlite::Database& db, const char* sql,
                                 const char* column) {
    std::vector<std::string> out;
    // std::get throws when the column does not hold text, so a NULL or a number fails the test
    // instead of being converted.
    for (const auto& row : db.query(sql)) out.push_back(std::get<std::string>(row[column]));
    return out;
  }
};

}  // namespace

TEST_F(SportsHubCache, AMissingFileIsMadeEmptyWithExactlyTheTableAndIndex) {
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("sports_hub.db")));
  // While the file is missing a read gives no value rather than an error, and these reads leave
  // the service not ready; ensureReady below changes that.
  EXPECT_FALSE(blockingWait(service.getCompetitions()).has_value());
  EXPECT_FALSE(blockingWait(service.getLiveScores()).has_value());
  EXPECT_FALSE(blockingWait(service.getProgramToday(QDate(2026, 3, 5))).has_value());
  EXPECT_FALSE(blockingWait(service.getStandings("4328", std::nullopt)).has_value());
  EXPECT_FALSE(service.isReady());
  blockingWait(service.ensureReady());
  EXPECT_TRUE(service.isReady());
  EXPECT_TRUE(QFileInfo::exists(dir.filePath("sports_hub.db")));

  auto db = blockingWait(helper.database());
  EXPECT_EQ(texts(*db, "SELECT name FROM sqlite_master WHERE type = 'table'", "name"),
            (std::vector<std::string>{"sports_hub_cache"}));
  EXPECT_EQ(texts(*db, "PRAGMA table_info(sports_hub_cache)", "name"),
            (std::vector<std::string>{"cache_key", "payload_json", "fetched_at", "ttl_ms"}));
  EXPECT_EQ(texts(*db, "PRAGMA table_info(sports_hub_cache)", "type"),
            (std::vector<std::string>{"TEXT", "TEXT", "INTEGER", "INTEGER"}));
  // SQLite also lists the automatic indexes it makes for primary keys and unique columns, so the
  // name is searched for instead of comparing the whole list.
  const auto indexes = texts(*db, "PRAGMA index_list(sports_hub_cache)", "name");
  EXPECT_NE(std::find(indexes.begin(), indexes.end(), "idx_sports_hub_cache_fetched"),
            indexes.end());
  EXPECT_EQ(texts(*db, "PRAGMA index_info(idx_sports_hub_cache_fetched)", "name"),
            (std::vector<std::string>{"fetched_at"}));
  // A new SQLite file has user_version 0, so 1 shows that the schema step wrote its version.
  EXPECT_EQ(std::get<std::int64_t>(*db->queryValue("PRAGMA user_version")), 1);
  EXPECT_EQ(std::get<std::string>(*db->queryValue("PRAGMA journal_mode")), "delete");
}

// A row is fresh while its age is at most its lifetime. With 60'000 ms, age 60'000 still counts
// and 60'001 does not. Passing true to a read accepts a row past its lifetime; passing false turns
// it into no value.
TEST_F(SportsHubCache, FreshnessIncludesTheLastMillisecondOfItsLifetime) {
  SportsHubSeeder seeder(dir.path());
  seeder.put("live_scores", R"([{"idEvent": 1}])", kFetched, 60'000);
  // A lifetime of 0 leaves the row fresh only in the very millisecond it was fetched.
  seeder.put("competitions", R"([{"idLeague": 4328}])", kFetched, 0);

  clock.set(kFetched + 60'000);
  EXPECT_EQ(blockingWait(service.getLiveScores(false)).value().size(), 1u);
  clock.set(kFetched + 60'001);
  EXPECT_FALSE(blockingWait(service.getLiveScores(false)).has_value());
  EXPECT_EQ(blockingWait(service.getLiveScores(true)).value().size(), 1u);

  clock.set(kFetched);
  EXPECT_EQ(blockingWait(service.getCompetitions(false)).value().size(), 1u);
  clock.set(kFetched + 1);
  EXPECT_FALSE(blockingWait(service.getCompetitions(false)).has_value());
  // Called without an argument, the read still returns the expired row, so accepting stale data is
  // the default. The numeric idLeague comes back as text.
  EXPECT_EQ(blockingWait(service.getCompetitions()).value().front().id, "4328");

  // The same limit on the entry itself: 1010 - 1000 = 10 is within the lifetime of 10, 1011 - 1000
  // = 11 is not.
  const SportsHubCacheEntry entry{.payloadJson = "[]", .fetchedAt = 1000, .ttlMs = 10};
  EXPECT_TRUE(entry.isFresh(ManualClock(1010)));
  EXPECT_FALSE(entry.isFresh(ManualClock(1011)));
}

TEST_F(SportsHubCache, PayloadShapes) {
  SportsHubSeeder seeder(dir.path());
  seeder.put("standings:1", "{}", kFetched, 60'000);
  seeder.put("standings:2", "[]", kFetched, 60'000);
  // Five elements, of which only the last is an object. The other four are skipped without failing
  // the read, and the rank given as the text "4" becomes the number 4.
  seeder.put("standings:3", R"([1, "x", null, [], {"intRank": "4", "strTeam": "Arsenal"}])",
             kFetched, 60'000);
  // A payload that is valid JSON but not an array counts as no value, while the empty array below
  // gives a list with no rows.
  EXPECT_FALSE(blockingWait(service.getStandings("1", std::nullopt)).has_value());
  EXPECT_EQ(blockingWait(service.getStandings("2", std::nullopt)),
            std::vector<SportsStandingRow>{});
  const auto one = blockingWait(service.getStandings("3", std::nullopt)).value();
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one.front().rank, 4);
  EXPECT_EQ(one.front().team, "Arsenal");
}

TEST_F(SportsHubCache, BrokenPayloadsFailTheReadAndTheLogNamesOnlyKeyAndPosition) {
  SportsHubSeeder seeder(dir.path());
  seeder.put("live_scores", "<html>secret-payload</html>", kFetched, 60'000);
  seeder.put("competitions", R"([{"strLeague": "ok"}, {"strLeague": "secret", "strBadge": 7}])",
             kFetched, 60'000);
  EXPECT_THROW(blockingWait(service.getLiveScores()), JsonParseError);

  // Capturing starts after the live scores have already failed, so the single line expected below
  // can only come from the competitions read.
  tarvio::test::LogCapture log("SportHub");
  try {
    blockingWait(service.getCompetitions());
    ADD_FAILURE() << "a badge of the wrong kind must fail the read";
  } catch (const JsonTypeError& e) {
    // Items are counted from 0, so "item 1" is the second object, the one whose strBadge is a
    // number.
    EXPECT_NE(std::string(e.what()).find("item 1"), std::string::npos) << e.what();
  }
  ASSERT_EQ(log.lines().size(), 1u);
  const std::string line = log.lines().front();
  EXPECT_NE(line.find("key=competitions"), std::string::npos) << line;
  EXPECT_NE(line.find("item 1"), std::string::npos) << line;
  EXPECT_NE(line.find("strBadge"), std::string::npos) << line;
  // The failing item also holds the text "secret"; payload content must not reach the log.
  EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

TEST_F(SportsHubCache, LargePayloadsDecodeOffTheLoopWithTheSameRules) {
  // The array is left open so that both rows can share it: live scores only close it, competitions
  // first add an item of the wrong kind.
  std::string big = "[";
  for (int i = 0; i < 2000; ++i) {
    // Each round adds an object and a bare 5. The 5 must be skipped, so 4000 elements give 2000
    // events.
    big += (i ? "," : "") + std::string(R"({"idEvent": )") + std::to_string(i) +
           R"(, "strEvent": "Match", "strStatus": "2H"}, 5)";
  }
  // Guards the purpose of the test: a payload under the threshold would not reach the worker path,
  // yet the checks below could still pass.
  ASSERT_GT(big.size() + 1, SportsHubCacheService::kWorkerDecodeBytes);
  SportsHubSeeder seeder(dir.path());
  seeder.put("live_scores", big + "]", kFetched, 60'000);
  seeder.put("competitions", big + R"(, {"strLeague": 1}])", kFetched, 60'000);
  const auto events = blockingWait(service.getLiveScores()).value();
  ASSERT_EQ(events.size(), 2000u);
  EXPECT_EQ(events.back().id, "1999");
  EXPECT_THROW(blockingWait(service.getCompetitions()), JsonTypeError);
}

TEST_F(SportsHubCache, KeyForms) {
  for (const char* zone : tarvio::sports::test::kZones) {
    tarvio::sports::test::ScopedTimeZone pinned(zone);
    EXPECT_EQ(SportsHubCacheTtl::standings("4328"), "standings:4328");
    // An empty season gives the same key as no season, without a trailing colon.
    EXPECT_EQ(SportsHubCacheTtl::standings("4328", ""), "standings:4328");
    EXPECT_EQ(SportsHubCacheTtl::standings("4429", "2026"), "standings:4429:2026");
    // The local day of the instant: 00:30 on 5 March is still 4 March in UTC when in Bucharest.
    const auto day =
        QDateTime::fromMSecsSinceEpoch(tarvio::sports::test::localMs(2026, 3, 5, 0, 30)).date();
    EXPECT_EQ(SportsHubCacheTtl::programTodayDay(day), "program_today:2026-03-05");
  }

  SportsHubSeeder seeder(dir.path());
  seeder.put("standings:4328", R"([{"intRank": 1}])", kFetched, 60'000);
  seeder.put("standings:4429:2026", R"([{"intRank": 2}])", kFetched, 60'000);
  seeder.put("program_today:2026-03-05", R"([{"idEvent": "3"}])", kFetched, 60'000);
  EXPECT_EQ(blockingWait(service.getStandings("4328", std::nullopt)).value().front().rank, 1);
  EXPECT_EQ(blockingWait(service.getStandings("4429", "2026")).value().front().rank, 2);
  // Without a season the key is "standings:4429", which was not seeded; the row for 2026 does not
  // stand in for it.
  EXPECT_FALSE(blockingWait(service.getStandings("4429", std::nullopt)).has_value());
  EXPECT_EQ(blockingWait(service.getProgramToday(QDate(2026, 3, 5))).value().front().id, "3");
  // The key is bound, never spliced into the statement.
  EXPECT_FALSE(
      blockingWait(service.getStandings("x' OR cache_key LIKE '%", std::nullopt)).has_value());
}

TEST_F(SportsHubCache, ConcurrentCallersShareOneOpen) {
  // Both handles are requested before either is waited for, so the second request must join the
  // first open instead of starting its own.
  auto first = helper.database();
  auto second = helper.database();
  const auto a = blockingWait(std::move(first));
  const auto b = blockingWait(std::move(second));
  EXPECT_EQ(a, b);
  EXPECT_EQ(helper.openCount(), 1);
  EXPECT_EQ(blockingWait(helper.database()), a);
  EXPECT_EQ(helper.openCount(), 1);
}

TEST_F(SportsHubCache, AFailedOpenReachesEveryWaiterAndTheNextCallOpensAgain) {
  ASSERT_TRUE(QDir(dir.path()).mkdir("sports_hub.db"));  // a folder where the file belongs
  auto first = helper.database();
  auto second = helper.database();
  EXPECT_THROW(blockingWait(std::move(first)), tarvio::support::sqlite::SqliteError);
  EXPECT_THROW(blockingWait(std::move(second)), tarvio::support::sqlite::SqliteError);
  // Two waiters saw the error but the open ran once. The failure is not kept: ensureReady tries
  // again, which raises the count to 2.
  EXPECT_EQ(helper.openCount(), 1);
  EXPECT_THROW(blockingWait(service.ensureReady()), tarvio::support::sqlite::SqliteError);
  EXPECT_FALSE(service.isReady());
  EXPECT_EQ(helper.openCount(), 2);

  // With the folder gone the third attempt succeeds, so the same helper and service recover
  // without being rebuilt.
  ASSERT_TRUE(QDir(dir.path()).rmdir("sports_hub.db"));
  blockingWait(service.ensureReady());
  EXPECT_TRUE(service.isReady());
  EXPECT_EQ(helper.openCount(), 3);
}
