/*
 * Calls the repository directly, without the provider container, on a database in a temporary
 * directory. Tests seed rows under cache keys with a write time and a lifetime, wait for the
 * repository's coroutines and compare ids, since both the selection and the order matter. The
 * manual clock decides whether the World Cup window is open, which day's programme key is read and
 * whether a row is stale. Captured log lines tell a cache hit from a built-in or empty answer, as
 * the values alone often could not.
 */
#include "sports/sports_hub_repository.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "panel/user_agent_service.h"
#include "sports/sports_featured_competitions.h"
#include "sports/sports_hub_diagnostics.h"
#include "sports_hub_seeder.h"
#include "sports_test_support.h"
#include "support/coro/blocking_wait.h"
#include "support/json/json_error.h"
#include "support/log_capture.h"

using namespace tarvio::sports;
using tarvio::sports::test::localMs;
using tarvio::sports::test::ScopedTimeZone;
using tarvio::support::blockingWait;
using tarvio::support::ManualClock;
using tarvio::test_panel::SportsHubSeeder;

namespace {

// Keeps the records' order, so comparing two id lists checks the sorting as well as the selection.
template <class Record>
std::vector<std::string> ids(const std::vector<Record>& records) {
  std::vector<std::string> out;
  for (const auto& r : records) out.push_back(r.id);
  return out;
}

bool anyLineHas(const tarvio::test::LogCapture& log, const std::string& part) {
  for (const auto& line : log.lines()) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

// A repository over a seeded or empty sports_hub.db, in Bucharest, at a pinned "now".
class SportsHubRepositoryTest : public ::testing::Test {
 protected:
  // Members are built in the order written, so the zone comes first: localMs below already needs
  // Bucharest time to turn a date into milliseconds. The repository is last, which also means it
  // is destroyed before the helper, clock and diagnostics handed to it.
  ScopedTimeZone zone{"Europe/Bucharest"};
  QTemporaryDir dir;
  // 20:00 local time on 11 June 2026, which is why the programme rows in these tests use the key
  // program_today:2026-06-11.
  const std::int64_t insideWindow = localMs(2026, 6, 11, 20);
  const std::int64_t outsideWindow = localMs(2026, 9, 12, 20);
  ManualClock clock{insideWindow};
  tarvio::panel::UserAgentService userAgent;
  SportsHubDatabaseHelper helper{dir.path()};
  SportsHubDiagnostics diagnostics{clock};
  SportsHubRepository repository{userAgent, helper, clock, &diagnostics};
};

}  // namespace

TEST_F(SportsHubRepositoryTest, AnEmptyCacheGivesTheIdleValuesAndNoHits) {
  tarvio::test::LogCapture log("SportHub");
  EXPECT_EQ(blockingWait(repository.featuredCompetitions()).size(), 9u);
  EXPECT_TRUE(blockingWait(repository.programToday()).empty());
  EXPECT_TRUE(blockingWait(repository.liveNow()).empty());
  EXPECT_TRUE(blockingWait(repository.standings("4328")).empty());
  clock.set(outsideWindow);
  // The ninth competition was the World Cup, listed only while its window is open.
  EXPECT_EQ(blockingWait(repository.featuredCompetitions()).size(), 8u);
  EXPECT_FALSE(anyLineHas(log, "[SPORT_HUB_CACHE"));
}

TEST_F(SportsHubRepositoryTest, AForcedRefreshReadsNothing) {
  // The cache is filled on purpose: with data at hand, the empty answers below can come only from
  // the forced flag.
  SportsHubSeeder(dir.path()).seedHub(insideWindow);
  tarvio::test::LogCapture log("SportHub");
  const auto competitions = blockingWait(repository.featuredCompetitions(true));
  // A forced load of competitions still gives the built-in list for the current clock, so this tab
  // does not go blank.
  EXPECT_EQ(competitions, SportsFeaturedCompetitions::displayCompetitions(clock));
  EXPECT_TRUE(blockingWait(repository.programToday(true)).empty());
  EXPECT_TRUE(blockingWait(repository.liveNow(true)).empty());
  EXPECT_TRUE(blockingWait(repository.standings("4328", true)).empty());
  EXPECT_FALSE(anyLineHas(log, "[SPORT_HUB_CACHE"));
}

TEST_F(SportsHubRepositoryTest, CompetitionsMergeByIdInTheBuiltInOrder) {
  SportsHubSeeder seeder(dir.path());
  // Covers the merge's cases in one payload: the id 4328 as a number and as a string is the same
  // league, 9999 is no built-in league and is dropped, and 4331 has neither name nor country, so
  // those come from the built-in entry.
  seeder.put("competitions", R"([
      {"idLeague": 4328, "strLeague": "English Premier League", "strBadge": "old.png"},
      {"idLeague": "9999", "strLeague": "Liga Test", "strBadge": "x.png"},
      {"idLeague": "4328", "strBadge": "pl.png", "strCountry": "UK"},
      {"idLeague": "4331", "strPoster": "bl.png"}])",
             clock.nowMs() - 48 * SportsHubSeeder::kHour, SportsHubSeeder::kHour);
  tarvio::test::LogCapture log("SportHub");
  // Outside the window no World Cup entry is put in front, so the result lines up with featured()
  // index by index: 4328 is at 0 and 4331 at 4.
  clock.set(outsideWindow);
  const auto leagues = blockingWait(repository.featuredCompetitions());
  ASSERT_EQ(ids(leagues), ids(SportsFeaturedCompetitions::featured()));
  EXPECT_EQ(leagues[0].name, "Premier League");  // the built-in name stays
  EXPECT_EQ(leagues[0].badge, "pl.png");         // the later duplicate wins
  EXPECT_EQ(leagues[0].country, "UK");
  EXPECT_EQ(leagues[4].poster, "bl.png");
  EXPECT_EQ(leagues[4].country, "Germany");  // absent in the cache: the built-in value
  EXPECT_EQ(leagues[1], SportsFeaturedCompetitions::featured()[1]);
  // A stale row counts as a warm hit of 0 ms.
  ASSERT_TRUE(anyLineHas(log, "key=competitions phase=warm elapsed_ms=0"));
}

TEST_F(SportsHubRepositoryTest, LiveNowKeepsRunningMatchesAndFinishedWorldCupOnesInsideTheWindow) {
  SportsHubSeeder seeder(dir.path());
  const std::int64_t at = clock.nowMs();
  // Kick-offs 10 and 90 minutes ago: the finished World Cup match started earlier, so it must come
  // before the running one although it is last in the payload.
  const std::string stamp1 = SportsHubSeeder::utcStamp(at - 10 * SportsHubSeeder::kMinute);
  const std::string stamp2 = SportsHubSeeder::utcStamp(at - 90 * SportsHubSeeder::kMinute);
  seeder.put(
      "live_scores",
      R"([{"idEvent": "live", "strStatus": "2H", "strLeague": "Superliga", "strTimestamp": ")" +
          stamp1 + R"("},
                 {"idEvent": "league-ft", "strStatus": "FT", "strLeague": "Premier League"},
                 {"idEvent": "wc-ft", "strStatus": "FT", "idLeague": 4429, "strTimestamp": ")" +
          stamp2 + R"("}])",
      at - 48 * SportsHubSeeder::kHour, SportsHubSeeder::kMinute);
  tarvio::test::LogCapture log("SportHub");
  // The finished league match is dropped even inside the window; only the World Cup's finished
  // matches are kept. The row is 48 hours old with a lifetime of one minute, yet it is still
  // given, and logged as stale.
  EXPECT_EQ(ids(blockingWait(repository.liveNow())), (std::vector<std::string>{"wc-ft", "live"}));
  EXPECT_TRUE(anyLineHas(log, "key=live_scores phase=stale"));
  // Only the clock moves. The same cached row now loses its finished World Cup match, so the
  // window is applied when reading and not when storing.
  clock.set(outsideWindow);
  EXPECT_EQ(ids(blockingWait(repository.liveNow())), (std::vector<std::string>{"live"}));
}

TEST_F(SportsHubRepositoryTest, LiveOrderPutsTimedMatchesFirstThenLeagueNames) {
  const auto at = [](int minutes) { return std::int64_t{1'780'000'000'000} + minutes * 60'000; };
  const std::vector<SportsEvent> events = {
      {.id = "untimed-b", .league = "B", .status = "LIVE"},
      {.id = "late", .league = "A", .status = "LIVE", .timestamp = at(30)},
      {.id = "untimed-a", .league = "A", .status = "LIVE"},
      {.id = "early", .league = "Z", .status = "1H", .timestamp = at(0)},
  };
  // Kick-off time comes before league name: "early" leads although its league is Z. Matches
  // without a time follow, sorted by league, so A stands before B.
  EXPECT_EQ(ids(SportsHubRepository::liveFilter(events, false)),
            (std::vector<std::string>{"early", "late", "untimed-a", "untimed-b"}));
}

TEST_F(SportsHubRepositoryTest, SeededHubInsideTheWorldCupWindow) {
  SportsHubSeeder(dir.path()).seedHub(clock.nowMs());
  tarvio::test::LogCapture log("SportHub");
  const auto leagues = blockingWait(repository.featuredCompetitions());
  ASSERT_EQ(leagues.size(), 9u);
  EXPECT_EQ(leagues.front().id, "4429");
  EXPECT_TRUE(leagues.front().badge.has_value());

  const auto live = blockingWait(repository.liveNow());
  EXPECT_EQ(ids(live), (std::vector<std::string>{"2006", "2001", "2004", "2003", "2002"}));
  const auto program = blockingWait(repository.programToday());
  EXPECT_EQ(ids(program), (std::vector<std::string>{"3001", "3002", "3003", "3004", "3005"}));
  EXPECT_TRUE(anyLineHas(log, "key=program_today:2026-06-11 phase=warm"));

  EXPECT_EQ(blockingWait(repository.standings("4328")).size(), 20u);
  EXPECT_EQ(blockingWait(repository.standings("4331")).size(), 18u);
  // The season becomes part of the cache key, standings:4429:2026. The two calls above pass none
  // and read the key that holds the league id alone.
  const auto worldCup = blockingWait(repository.standings("4429", false, "2026"));
  EXPECT_EQ(worldCup.size(), 10u);
  EXPECT_EQ(worldCup.front().group, "Group A");
  // A row without a group keeps an empty optional, not an empty string.
  EXPECT_EQ(worldCup.back().group, std::nullopt);
  EXPECT_TRUE(anyLineHas(log, "key=standings:4429:2026 phase=warm"));

  // The stale table is given but not counted as a hit.
  log.clear();
  EXPECT_EQ(blockingWait(repository.standings("4335")).size(), 20u);
  EXPECT_FALSE(anyLineHas(log, "standings:4335"));
}

TEST_F(SportsHubRepositoryTest, AnEmptyLeagueIdReadsNothing) {
  EXPECT_TRUE(blockingWait(repository.standings("")).empty());
  // The empty id is turned away before the database is touched, so not even an opening is counted.
  EXPECT_EQ(helper.openCount(), 0);
}

TEST_F(SportsHubRepositoryTest, CacheErrorsReachTheCaller) {
  SportsHubSeeder seeder(dir.path());
  seeder.put("live_scores", "not json", clock.nowMs(), SportsHubSeeder::kMinute);
  // Valid JSON with a number where a text belongs, so parsing succeeds and reading the field
  // throws. The row above fails one step earlier, in the parser, hence the two exception types
  // below.
  seeder.put("program_today:2026-06-11", R"([{"strEvent": 5}])", clock.nowMs(),
             SportsHubSeeder::kMinute);
  seeder.put("standings:4328", R"([{"intRank": "first", "strTeam": "Arsenal"}])", clock.nowMs(),
             SportsHubSeeder::kMinute);
  EXPECT_THROW(blockingWait(repository.liveNow()), tarvio::support::json::JsonParseError);
  EXPECT_THROW(blockingWait(repository.programToday()), tarvio::support::json::JsonTypeError);
  // A word under an integer key is the reading rule's default, not an error.
  EXPECT_EQ(blockingWait(repository.standings("4328")).front().rank, 0);
}

TEST_F(SportsHubRepositoryTest, TheClientIsMadeAndSendsNothing) {
  // Looks only at the configured options and makes no request, so the test needs no network.
  const auto& options = repository.client().http().options();
  EXPECT_EQ(options.connectTimeout, std::chrono::seconds(15));
  EXPECT_EQ(options.receiveTimeout, std::chrono::seconds(30));
  EXPECT_EQ(options.defaultHeaders.value("Accept"), QByteArray("application/json"));
}

TEST_F(SportsHubRepositoryTest, LongLiveListsAreFilteredAndSortedOffTheLoopAlike) {
  std::string payload = "[";
  // 200 events above the threshold, so the list takes the worker path. The expected first id,
  // count - 1, must be odd to be a running match, so the count has to be even.
  const int count = static_cast<int>(SportsHubRepository::kWorkerFilterEvents) + 200;
  for (int i = 0; i < count; ++i) {
    // Every second match is running; kick-offs run backwards, so the order must be rebuilt.
    payload += (i ? "," : "") + std::string(R"({"idEvent": )") + std::to_string(i) +
               R"(, "strStatus": ")" + (i % 2 ? "2H" : "NS") + R"(", "strTimestamp": ")" +
               SportsHubSeeder::utcStamp(clock.nowMs() - i * 60'000) + R"("})";
  }
  SportsHubSeeder(dir.path()).put("live_scores", payload + "]", clock.nowMs(), 60'000);
  const auto live = blockingWait(repository.liveNow());
  ASSERT_EQ(live.size(), static_cast<std::size_t>(count / 2));
  // Event i kicks off i minutes before now. The highest running number therefore started first and
  // leads, while event 1, one minute old, closes the list.
  EXPECT_EQ(live.front().id, std::to_string(count - 1));
  EXPECT_EQ(live.back().id, "1");
  // Checks every neighbouring pair with the repository's own comparison, where the two checks
  // above see only the ends.
  EXPECT_TRUE(std::is_sorted(live.begin(), live.end(), SportsHubRepository::_compareEvents));
}
