// The sports cache's reads beside a bare JSON parse of the same text in the same run: the live
// tab's read of 100, 1,000 and 10,000 events from a seeded sports_hub.db (fresh row, the
// repository's filter and order), the longest stall of the UI loop while the 10,000-event read
// runs, and the grouping and sections of today's programme for 500 events.
// Targets: each read within 1.5 × the bare parse + 2 ms; the stall within 16.7 ms; the grouping
// and sections within 5 ms.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include "bench_basics.h"
#include "panel/user_agent_service.h"
#include "sports/sports_hub_repository.h"
#include "sports/sports_program_grouper.h"
#include "sports/sports_program_sections.h"
#include "sports_hub_seeder.h"
#include "support/coro/blocking_wait.h"
#include "support/json/document.h"
#include "support/json/writer.h"

namespace {

using tarvio::sports::SportsEvent;
using tarvio::support::blockingWait;
using tarvio::test_panel::SportsHubSeeder;

constexpr int kRuns = 9;
// A read's limit is this factor times the QJsonDocument parse plus the slack: a parse of 10 ms
// allows 17 ms, while one of 0.2 ms allows 2.3 ms, nearly all of it slack.
constexpr double kReadFactor = 1.5;
constexpr double kReadSlackMs = 2.0;
constexpr double kStallTargetMs = 16.7;
constexpr double kGroupingTargetMs = 5.0;

// Each row is a league's name and its id. payload() picks rows with `i % 5`, so the table and that
// modulus must change together; a shorter table would be read past its end.
const char* const kLeagues[][2] = {{"English Premier League", "4328"},
                                   {"Spanish La Liga", "4335"},
                                   {"FIFA World Cup", "4429"},
                                   {"Superliga", "4691"},
                                   {"German Bundesliga", "4331"}};
// Picked with `i % 8`, so the number of entries is tied to payload() in the same way.
const char* const kStatuses[] = {"1H", "2H", "HT", "67'", "FT", "NS", "45+2'", "Live"};

// A live_scores payload of `count` events in the data source's field names and order.
std::string payload(int count, std::int64_t at) {
  tarvio::support::json::Writer w;
  w.beginArray();
  for (int i = 0; i < count; ++i) {
    const auto& league = kLeagues[i % 5];
    // Kick-offs go back one minute per event and start over after 120, so event 130 begins 10
    // minutes before `at`. As 120 is a multiple of both 5 and 8, events with the same kick-off
    // also share their league and status.
    const std::int64_t kickOff = at - (i % 120) * 60'000;
    const std::string n = std::to_string(i);
    // The home score is written as a number but the away score as text, and every third event,
    // from the first on, has no progress value, so a reader of this text must cope with each form.
    w.beginObject()
        .field("idEvent", std::to_string(100000 + i))
        .field("strEvent", "Home " + n + " vs Away " + n)
        .field("strSport", "Soccer")
        .field("idLeague", league[1])
        .field("strLeague", league[0])
        .field("strSeason", "2025-2026")
        .field("strHomeTeam", "Home " + n)
        .field("strAwayTeam", "Away " + n)
        .field("intHomeScore", std::int64_t{i % 4})
        .field("intRound", std::to_string(i % 38 + 1))
        .field("intAwayScore", std::to_string(i % 3))
        .field("strTimestamp", SportsHubSeeder::utcStamp(kickOff))
        .field("dateEvent",
               QDateTime::fromMSecsSinceEpoch(kickOff).date().toString(Qt::ISODate).toStdString())
        .field("strTime", SportsHubSeeder::localTime(kickOff))
        .field("idHomeTeam", std::to_string(133600 + i % 500))
        .field("strHomeTeamBadge",
               "http://127.0.0.1/pictures/pattern/" + std::to_string(i % 12) + ".png")
        .field("idAwayTeam", std::to_string(134600 + i % 500))
        .field("strAwayTeamBadge",
               "http://127.0.0.1/pictures/pattern/" + std::to_string(i % 11) + ".png")
        .field("strVenue", "Stadium")
        .field("strCountry", "England")
        .field("strStatus", kStatuses[i % 8])
        .field("strProgress", i % 3 ? std::optional<std::string>(std::to_string(i % 90))
                                    : std::optional<std::string>())
        .endObject();
  }
  w.endArray();
  return w.take();
}

template <class F>
double best(F&& run) {
  return tarvio::bench::bestOf(kRuns, run);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QLoggingCategory::setFilterRules("*.info=false");
  std::printf("sports_cache_bench (load %s)\n", tarvio::bench::loadAverage().c_str());

  const std::int64_t at = QDateTime::currentMSecsSinceEpoch();
  // This clock is fixed at `at`, the moment used for the seeded row and the kick-offs, so their
  // age does not grow while the runs go on.
  const tarvio::support::ManualClock clock(at);
  tarvio::panel::UserAgentService userAgent;
  bool allMet = true;
  double stall = 0;

  for (const int count : {100, 1000, 10000}) {
    // A new directory for each size keeps the rows of the previous one out. The helper and the
    // repository are declared later, so they are destroyed before the directory is removed.
    QTemporaryDir dir;
    const std::string text = payload(count, at);
    // The seeder is a temporary and is gone at the end of this statement, before the helper is
    // given the same directory.
    SportsHubSeeder(dir.path()).put("live_scores", text, at, 60'000);
    tarvio::sports::SportsHubDatabaseHelper helper(dir.path());
    tarvio::sports::SportsHubRepository repository(userAgent, helper, clock);
    // Done outside the timed runs, so the warm-up is not charged to the first read.
    blockingWait(repository.warmCacheLayer());

    // Printed for comparison only; the limit below is built from the value tree's time.
    const double simdjson = best([&] { (void)tarvio::support::json::Document::parse(text); });
    // fromRawData() wraps the text without copying it, so no copy is timed, but `text` must
    // outlive the call. Freeing the parsed tree is part of each run.
    const double tree = best([&] {
      (void)QJsonDocument::fromJson(QByteArray::fromRawData(text.data(), qsizetype(text.size())));
    });
    // Each run frees its list, as the tab frees the list it replaces.
    std::size_t shown = 0;
    const double read = best([&] { shown = blockingWait(repository.liveNow()).size(); });
    const double target = kReadFactor * tree + kReadSlackMs;
    const bool met = read <= target;
    allMet = allMet && met;
    std::printf(
        "live tab read %5d events (%.1f MB, %zu shown): %.2f ms; bare parse: value tree %.2f ms, "
        "simdjson %.2f ms; target <= %.2f ms %s\n",
        count, text.size() / 1048576.0, shown, read, tree, simdjson, target,
        met ? "met" : "MISSED");
    // Measured inside the loop because it needs this round's repository and its seeded database.
    // It is a measurement of its own, apart from the best-of figure above.
    if (count == 10000) {
      stall = tarvio::bench::longestStall([&] { (void)blockingWait(repository.liveNow()); });
    }
  }
  const bool stallMet = stall <= kStallTargetMs;
  allMet = allMet && stallMet;
  std::printf("longest UI-loop stall during the 10,000-event read: %.2f ms; target <= %.1f ms %s\n",
              stall, kStallTargetMs, stallMet ? "met" : "MISSED");

  std::vector<SportsEvent> programme;
  {
    // With the base moved an hour ahead, `i % 120` spreads the kick-offs from 60 minutes after the
    // clock (event 0) to 59 minutes before it (event 119). Parsing is finished before the timing
    // below starts.
    const auto doc = tarvio::support::json::Document::parse(payload(500, at + 3'600'000));
    for (const auto item : doc.root().elements()) programme.push_back(SportsEvent::fromJson(item));
  }
  std::size_t sections = 0;
  // Each run does both steps, since the sections are built from the hour groups, and the target
  // applies to their sum.
  const double grouping = best([&] {
    const auto hours = tarvio::sports::SportsProgramGrouper::group(programme, clock);
    sections = tarvio::sports::SportsProgramSections::fromHourGroups(hours, clock).size();
  });
  const bool groupingMet = grouping <= kGroupingTargetMs;
  allMet = allMet && groupingMet;
  std::printf("grouping and sections of 500 events (%zu sections): %.2f ms; target <= %.1f ms %s\n",
              sections, grouping, kGroupingTargetMs, groupingMet ? "met" : "MISSED");
  // A missed target does not stop the run: it only clears `allMet`, so the remaining figures are
  // still printed and the exit code reports the miss.
  return allMet ? 0 : 1;
}
