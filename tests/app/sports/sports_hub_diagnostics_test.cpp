/*
 * Feeds events to the diagnostics recorder and compares the log lines it writes, word for word in
 * most cases. A hand-set clock makes the elapsed times exact, and a replaceable memory reader
 * makes the memory figures exact. Events between an open and a return home belong to a numbered
 * visit; those before the first open carry session_id=0. Timings start afresh with each visit,
 * while cache hits add up across visits.
 */
#include "sports/sports_hub_diagnostics.h"

#include <regex>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "sports/process_resident_memory.h"
#include "support/log_capture.h"

using namespace tarvio::sports;
using tarvio::support::ManualClock;

namespace {

// The clock is declared before the recorder that is built from it. The capture starts empty for
// each test, so line positions can be checked by index.
class SportsHubDiagnosticsTest : public ::testing::Test {
 protected:
  ManualClock clock{1'000'000};
  SportsHubDiagnostics diagnostics{clock};
  tarvio::test::LogCapture log{"SportHub"};

  void useMemory(std::int64_t bytes) {
    // The value is copied into the lambda, since the recorder calls the reader later, after this
    // function has returned.
    diagnostics.setResidentBytesReader([bytes] { return bytes; });
  }
};

}  // namespace

// The clock moves 120 + 30 + 10 + 840 = 1000 ms in all, which is the duration_ms of the closing
// record.
TEST_F(SportsHubDiagnosticsTest, AVisitWritesItsRecordsOnce) {
  useMemory(150 * 1048576 + 524288);  // 150.5 MiB
  diagnostics.onOpenStart();
  clock.advance(120);
  diagnostics.onOpenReady();
  diagnostics.onTabSwitch("home", "liveNow");
  clock.advance(30);
  // The tab was switched to 30 ms ago, so its time is 30, counted from the switch and not the 150
  // since the visit opened.
  diagnostics.onFirstContentVisible("liveNow", 4, "data");
  clock.advance(10);
  diagnostics.onOpenReady();  // a second ready in the same visit writes nothing
  // The tab has already reported its first content, so this later call with 9 items leaves no
  // trace.
  diagnostics.onFirstContentVisible("liveNow", 9, "data");
  // No switch to this tab was recorded, so its time counts from the opening: 120 + 30 + 10 = 160.
  diagnostics.onFirstContentVisible("programToday", 0, "empty");
  clock.advance(840);
  diagnostics.onBackHome();
  // The visit is already closed, so the second return writes nothing. With neither hits nor misses
  // the ratio is n/a, which avoids dividing by zero.
  diagnostics.onBackHome();
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{
                "[SPORT_HUB_OPEN] start session_id=1",
                "[SPORT_HUB_OPEN] ready session_id=1 elapsed_ms=120",
                "[SPORT_HUB_MEM] sport_open_ready rss_mb=150.50 session_id=1",
                "[SPORT_HUB_TAB_SWITCH] session_id=1 from=home to=liveNow",
                "[SPORT_HUB_LOAD_TIME] session_id=1 tab=liveNow first_content_ms=30 items=4 "
                "state=data",
                "[SPORT_HUB_LOAD_TIME] session_id=1 tab=programToday first_content_ms=160 "
                "items=0 state=empty",
                "[SPORT_HUB_BACK_HOME] session_id=1 duration_ms=1000 open_ms=120 "
                "live_data_ms=null program_data_ms=null live_first_content_ms=30 "
                "program_first_content_ms=160 cache_hits=0 cache_misses=0 cache_hit_ratio=n/a "
                "api_requests=0",
                "[SPORT_HUB_MEM] sport_back_home rss_mb=150.50 session_id=1",
            }));
}

TEST_F(SportsHubDiagnosticsTest, HitsCountOverTheProcessAndGiveTheRatio) {
  useMemory(0);
  diagnostics.onCacheHit("live_scores", 3, true);
  diagnostics.onCacheHit("program_today:2026-06-11", 5, false);
  diagnostics.onOpenStart();
  diagnostics.onCacheHit("standings:4328", 7, true);
  EXPECT_EQ(log.lines()[0], "[SPORT_HUB_CACHE] hit #1 key=live_scores phase=warm elapsed_ms=3");
  EXPECT_EQ(log.lines()[1],
            "[SPORT_HUB_CACHE_HIT] session_id=0 key=live_scores phase=warm elapsed_ms=3");
  EXPECT_EQ(log.lines()[3],
            "[SPORT_HUB_CACHE_HIT] session_id=0 key=program_today:2026-06-11 "
            "phase=stale elapsed_ms=5");
  EXPECT_EQ(log.lines()[5], "[SPORT_HUB_CACHE] hit #3 key=standings:4328 phase=warm elapsed_ms=7");
  log.clear();
  diagnostics.onBackHome();
  ASSERT_FALSE(log.lines().empty());
  // onOpenReady was not called in this visit, so the opening time is null and not 0.
  EXPECT_NE(log.lines()[0].find(" open_ms=null "), std::string::npos) << log.lines()[0];
  // The two hits from before the visit are included, giving 3 hits, 0 misses and 3 / 3 = 1.00.
  EXPECT_NE(log.lines()[0].find(" cache_hits=3 cache_misses=0 cache_hit_ratio=1.00 "),
            std::string::npos)
      << log.lines()[0];
  EXPECT_EQ(diagnostics.cacheHits(), 3);
}

TEST_F(SportsHubDiagnosticsTest, NewVisitsStartClean) {
  useMemory(0);
  diagnostics.onOpenReady();  // no visit yet: nothing
  // Unlike the ready event, first content is logged even without a visit, but with no starting
  // point its time is null.
  diagnostics.onFirstContentVisible("liveNow", 1, "error");
  diagnostics.onOpenStart();
  diagnostics.onRefresh("standings");
  clock.advance(40);
  diagnostics.onFirstContentVisible("standings", 20, "data");
  // A second open without a return home starts visit 2 at once and writes no closing record for
  // visit 1. The standings tab may then report again, and its time is 5, not 45.
  diagnostics.onOpenStart();
  clock.advance(5);
  diagnostics.onFirstContentVisible("standings", 20, "data");
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{
                "[SPORT_HUB_LOAD_TIME] session_id=0 tab=liveNow first_content_ms=null items=1 "
                "state=error",
                "[SPORT_HUB_OPEN] start session_id=1",
                "[SPORT_HUB_REFRESH] session_id=1 tab=standings",
                "[SPORT_HUB_LOAD_TIME] session_id=1 tab=standings first_content_ms=40 items=20 "
                "state=data",
                "[SPORT_HUB_OPEN] start session_id=2",
                "[SPORT_HUB_LOAD_TIME] session_id=2 tab=standings first_content_ms=5 items=20 "
                "state=data",
            }));
}

TEST_F(SportsHubDiagnosticsTest, ConstructionsSessionsAndAudits) {
  // The return type must be spelled out, because a lambda that only throws would be deduced to
  // return void. The recorder has to catch the exception and put its text in the memory line.
  diagnostics.setResidentBytesReader(
      []() -> std::int64_t { throw std::runtime_error("/proc/self/statm unreadable"); });
  diagnostics.onClientInit();
  diagnostics.onRepositoryInit();
  diagnostics.onCacheServiceInit();
  // Each kind of construction has its own counter, so only the cache service reaches #2.
  diagnostics.onCacheServiceInit();
  diagnostics.onCacheDbOpen();
  diagnostics.onSessionActivate();
  diagnostics.onSessionDeactivate();
  // The default event is left unset and appears as n/a, while the default channel is printed with
  // its spaces and without quotes.
  diagnostics.onIptvMatchAudit(SportHubIptvMatchAudit{.eventsAnalyzed = 5,
                                                      .eventsMatched = 3,
                                                      .eventsUnmatched = 2,
                                                      .channelsLowScore = 4,
                                                      .channelsDuplicateRemoved = 1,
                                                      .channelsEpgUnconfirmed = 6,
                                                      .defaultChannel = "Digi Sport 1"});
  EXPECT_EQ(log.lines(),
            (std::vector<std::string>{
                "[SPORT_HUB_LAZY] TheSportsDbPremiumClient init #1",
                "[SPORT_HUB_LAZY] SportsHubRepository init #1",
                "[SPORT_HUB_LAZY] SportsHubCacheService init #1",
                "[SPORT_HUB_LAZY] SportsHubCacheService init #2",
                "[SPORT_HUB_LAZY] SportsHubCache DB open #1",
                "[SPORT_HUB_LAZY] sportsHubSessionActive=true (#1)",
                "[SPORT_HUB_MEM] sport_enter rss_unavailable (/proc/self/statm unreadable) "
                "session_id=0",
                "[SPORT_HUB_LAZY] sportsHubSessionActive=false (#1)",
                "[SPORT_HUB_MEM] sport_leave_back rss_unavailable (/proc/self/statm unreadable) "
                "session_id=0",
                "[SPORT_HUB_IPTV_AUDIT] session_id=0 events_analyzed=5 events_matched=3 "
                "events_unmatched=2 channels_low_score=4 channels_duplicate_removed=1 "
                "channels_epg_unconfirmed=6 default_channel=Digi Sport 1 default_event=n/a",
            }));
}

TEST_F(SportsHubDiagnosticsTest, TheRealMemoryQueryOfThisProcess) {
  // No reader is installed in this test, so the recorder uses its own. The floor of 1 << 20 bytes,
  // 1 MiB, rules out zero and absurdly small results.
  const std::int64_t bytes = processResidentBytes();
  EXPECT_GT(bytes, 1 << 20);
  diagnostics.onSessionActivate();
  // One line for the activation and one for the memory; stopping here on any other count keeps the
  // index below in range.
  ASSERT_EQ(log.lines().size(), 2u);
  // The real figure changes from run to run, so only its form is checked: digits, a point and
  // exactly two decimals.
  EXPECT_TRUE(std::regex_match(
      log.lines()[1],
      std::regex(R"(\[SPORT_HUB_MEM\] sport_enter rss_mb=[0-9]+\.[0-9]{2} session_id=0)")))
      << log.lines()[1];
}
