/*
 * Runs three inspection commands over the sports data, printing results to stdout as one compact
 * JSON object per line and errors or usage to stderr. Two of them share an argument parser that
 * fixes the instant they work at, so a run can be repeated for a chosen time. The hub listing
 * hands each tab's records and a converter function to a common printer, which ends the tab with a
 * count and its time. Asynchronous calls are awaited one after another and exceptions become an
 * exit code, so lines printed before a failure stay in the output.
 */
#include <cstdio>
#include <optional>
#include <string>
#include <variant>

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "catalogue/catalogue_epg_channel_lookup.h"
#include "catalogue/live_channel_group_service.h"
#include "catalogue/live_repository.h"
#include "command.h"
#include "data/local/database_helper.h"
#include "input_file.h"
#include "panel/guide/epg_repository.h"
#include "panel/user_agent_service.h"
#include "sports/sport_hub_iptv_matcher.h"
#include "sports/sports_hub_diagnostics.h"
#include "sports/sports_hub_repository.h"
#include "sports/sports_json_fields.h"
#include "sports/sports_world_cup.h"
#include "sports_hub_seeder.h"
#include "support/coro/blocking_wait.h"
#include "support/json/document.h"

namespace tarvio::inspect {

namespace {

using sports::SportsEvent;
using sports::SportsLeague;
using sports::SportsStandingRow;

// DIR and the instant of --at TIME (epoch milliseconds, or an ISO date-time; local time when it
// names no zone); now without --at.
struct HubArgs {
  QString folder;
  std::int64_t atMs = 0;
};

// Accepts one argument, or three with --at in the middle. Anything else prints the caller's usage
// text and gives nullopt, which both callers turn into kExitBadInput.
std::optional<HubArgs> hubArgs(const QStringList& args, const char* usage) {
  HubArgs out;
  out.atMs = QDateTime::currentMSecsSinceEpoch();
  if (args.size() != 1 && !(args.size() == 3 && args[1] == "--at")) {
    std::fprintf(stderr, "usage: %s\n", usage);
    return std::nullopt;
  }
  out.folder = args[0];
  if (args.size() == 3) {
    bool number = false;
    const qint64 ms = args[2].toLongLong(&number);
    // The text is tried both ways and a whole number wins: 86400000 is taken as milliseconds (2
    // January 1970, 00:00 UTC), while 2026-06-11T20:00:00Z fails toLongLong and uses the parsed
    // date-time. The argument is refused when both readings fail.
    const auto stamp = sports::fields::parseTimestamp(args[2].toStdString());
    if (!number && !stamp) {
      std::fprintf(stderr, "inspect: --at takes epoch milliseconds or an ISO date-time, not %s\n",
                   qPrintable(args[2]));
      return std::nullopt;
    }
    out.atMs = number ? ms : *stamp;
  }
  return out;
}

// An absent value becomes a JSON null, so the key stays in the line and can be told apart from an
// empty string.
QJsonValue text(const std::optional<std::string>& value) {
  return value ? QJsonValue(QString::fromStdString(*value)) : QJsonValue(QJsonValue::Null);
}

QJsonValue number(const std::optional<std::int64_t>& value) {
  return value ? QJsonValue(static_cast<qint64>(*value)) : QJsonValue(QJsonValue::Null);
}

QJsonObject leagueJson(const SportsLeague& l) {
  return {{"id", QString::fromStdString(l.id)},
          {"name", QString::fromStdString(l.name)},
          {"sport", QString::fromStdString(l.sport)},
          {"badge", text(l.badge)},
          {"poster", text(l.poster)},
          {"banner", text(l.banner)},
          {"country", text(l.country)},
          {"current_season", text(l.currentSeason)},
          {"hero_image", text(l.heroImage())}};
}

// The timestamp is written in local time, to the second and without an offset, so the same event
// reads differently on a machine in another time zone.
QJsonObject eventJson(const SportsEvent& e) {
  return {
      {"id", QString::fromStdString(e.id)},
      {"name", QString::fromStdString(e.name)},
      {"league", QString::fromStdString(e.league)},
      {"league_id", text(e.leagueId)},
      {"home", QString::fromStdString(e.homeTeam)},
      {"away", QString::fromStdString(e.awayTeam)},
      {"home_score", text(e.homeScore)},
      {"away_score", text(e.awayScore)},
      {"status", text(e.status)},
      {"minute", text(e.minuteLabel())},
      {"timestamp",
       e.timestamp ? QJsonValue(QDateTime::fromMSecsSinceEpoch(*e.timestamp).toString(Qt::ISODate))
                   : QJsonValue(QJsonValue::Null)},
      {"time", text(e.time)},
      {"round", text(e.roundLabel)},
      {"live", e.isLive()},
      {"finished", e.isFinished()},
      {"world_cup", sports::SportsWorldCup::isWorldCupEvent(e)},
  };
}

QJsonObject rowJson(const SportsStandingRow& r) {
  return {{"rank", static_cast<qint64>(r.rank)},
          {"team", QString::fromStdString(r.team)},
          {"group", text(r.group)},
          {"played", number(r.played)},
          {"points", number(r.points)},
          {"goal_difference", QString::fromStdString(r.goalDifferenceLabel())},
          {"form", text(r.form)}};
}

// Compact JSON holds no raw line breaks, since those inside strings are escaped; the newline added
// here therefore ends exactly one record.
void printLine(const QJsonObject& line) {
  std::fputs(QJsonDocument(line).toJson(QJsonDocument::Compact).constData(), stdout);
  std::fputc('\n', stdout);
}

// Prints one line per record and then a summary, which appears even for an empty tab with a count
// of 0. The extra fields go into both and are written last, so an extra key named like an existing
// one replaces it. For standings they carry the league, without which the tables of several
// leagues could not be told apart.
template <class Record, class ToJson>
void printTab(const QString& tab, const std::vector<Record>& records, qint64 elapsedMs,
              ToJson toJson, const QJsonObject& extra = {}) {
  for (const auto& record : records) {
    QJsonObject line = toJson(record);
    line["tab"] = tab;
    for (auto it = extra.begin(); it != extra.end(); ++it) line[it.key()] = it.value();
    printLine(line);
  }
  QJsonObject summary{
      {"tab", tab}, {"count", static_cast<qint64>(records.size())}, {"ms", elapsedMs}};
  for (auto it = extra.begin(); it != extra.end(); ++it) summary[it.key()] = it.value();
  printLine(summary);
}

// The unknown tier leaves the switch and shares the final return with values outside the
// enumeration, so a tier without a case here prints as "unknown".
const char* tierName(sports::SportChannelPriorityTier tier) {
  switch (tier) {
    case sports::SportChannelPriorityTier::romanianMax:
      return "romanianMax";
    case sports::SportChannelPriorityTier::romanianMedium:
      return "romanianMedium";
    case sports::SportChannelPriorityTier::international:
      return "international";
    case sports::SportChannelPriorityTier::unknown:
      break;
  }
  return "unknown";
}

}  // namespace

// inspect sports-match DIR ACCOUNT EVENTS.json: the channels the hub recommends for each live
// event of EVENTS.json (a JSON array of events in the data source's field names), from the
// account's cached live lists and cached guide in DIR/tarvio.db; then the audit's counters and
// the milliseconds of the match.
int sportsMatchCommand(const QStringList& args) {
  bool isNumber = false;
  // The second argument is read once the count is known to be three, because indexing a shorter
  // list is not allowed. With a wrong count isNumber stays false and the usage is printed.
  const std::int64_t account = args.size() == 3 ? args[1].toLongLong(&isNumber) : 0;
  if (args.size() != 3 || !isNumber) {
    std::fprintf(stderr, "usage: inspect sports-match DIR ACCOUNT EVENTS.json\n");
    return kExitBadInput;
  }
  std::vector<SportsEvent> events;
  try {
    QFile file;
    if (!openInputFile(args[2], file)) return kExitBadInput;
    const auto document = support::json::Document::parse(file.readAll().toStdString());
    if (!document.root().isArray()) throw std::runtime_error("not a JSON array of events");
    // Array items that are not objects are skipped without a message, while an exception from any
    // item rejects the whole input. An empty array is accepted and leads to no event lines.
    for (const auto item : document.root().elements()) {
      if (item.isObject()) events.push_back(SportsEvent::fromJson(item));
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "inspect: %s: %s\n", qPrintable(args[2]), e.what());
    return kExitBadInput;
  }
  data::DatabaseHelper database(args[0]);
  // A failure anywhere below, including an account column that does not hold text (std::get
  // throws), ends in kExitFailure. An account id that has no row is bad input instead.
  try {
    auto db = support::blockingWait(database.database());
    const auto rows = db->query("SELECT server_url, username FROM accounts WHERE id = ?", account);
    if (rows.empty()) {
      std::fprintf(stderr, "inspect: no account %lld in %s\n", static_cast<long long>(account),
                   qPrintable(args[0]));
      return kExitBadInput;
    }
    // The password stays in the secure store: the cached lists need none.
    const panel::XtreamCredentials credentials{std::get<std::string>(rows[0]["server_url"]),
                                               std::get<std::string>(rows[0]["username"]), ""};
    // The live repository and the guide's channel lookup receive the same group service, so both
    // work on one shared instance.
    const auto groups = std::make_shared<catalogue::LiveChannelGroupService>();
    catalogue::LiveRepository live(account, credentials,
                                   {credentials.serverUrl, credentials.username, ""}, false,
                                   database, groups);
    const auto streams = support::blockingWait(live.getAllLiveStreams());
    const auto guide = panel::EpgRepository::create(
        account, nullptr, credentials,
        {.database = &database,
         .lookup = std::make_shared<catalogue::CatalogueEpgChannelLookup>(groups)});
    // Printed before the matching, so the size of the candidate pool is known even if the match
    // throws.
    printLine({{"channels", static_cast<qint64>(streams.size())},
               {"pool", static_cast<qint64>(
                            sports::SportHubIptvMatcher::_sportChannelPool(streams).size())}});
    sports::SportHubIptvMatchAudit audit;
    // The timer starts after the channel list has been loaded and the guide repository created, so
    // the reported time covers the matching call alone.
    QElapsedTimer timer;
    timer.start();
    const auto matches = support::blockingWait(
        sports::SportHubIptvMatcher::matchLiveEvents(streams, guide, events, &audit));
    // Read before the loop so that building and printing the event lines does not count.
    const qint64 ms = timer.elapsed();
    for (const auto& event : events) {
      // The whole list goes to the matcher, but events that are not live get no line here.
      if (!event.isLive()) continue;
      QJsonArray channels;
      // A live event without a match still gets a line, with an empty channels array. The lookup
      // is by event id, so two events with the same id show the same channels.
      if (const auto found = matches.find(event.id); found != matches.end()) {
        for (const auto& c : found->second.channels) {
          channels.append(QJsonObject{{"name", QString::fromStdString(c.displayName)},
                                      {"confidence", c.confidence},
                                      {"confirmed", c.epgConfirmed},
                                      {"tier", tierName(c.tier)},
                                      {"quality", QString::fromStdString(c.qualityLabel)},
                                      {"now", QString::fromStdString(c.epgNow)},
                                      {"stream_id", static_cast<qint64>(c.stream.streamId)}});
        }
      }
      printLine({{"event", QString::fromStdString(event.id)},
                 {"match", QString::fromStdString(event.homeTeam + " — " + event.awayTeam)},
                 {"league", QString::fromStdString(event.league)},
                 {"channels", channels}});
    }
    printLine(
        {{"audit", QString::fromStdString(sports::SportsHubDiagnostics::iptvAuditCounters(audit))},
         {"ms", ms}});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "inspect: the caches in %s cannot be matched: %s\n", qPrintable(args[0]),
                 e.what());
    return kExitFailure;
  }
  return kExitOk;
}

// inspect sports-seed DIR [--at TIME]: writes DIR/sports_hub.db as an outside writer would.
int sportsSeedCommand(const QStringList& args) {
  const auto parsed = hubArgs(args, "inspect sports-seed DIR [--at TIME]");
  if (!parsed) return kExitBadInput;
  try {
    test_panel::SportsHubSeeder seeder(parsed->folder);
    // The seeder gets the instant from --at. Giving sports-hub the same value later makes it read
    // the data at the moment it was seeded for.
    seeder.seedHub(parsed->atMs);
    printLine({{"path", seeder.path()},
               {"at", QDateTime::fromMSecsSinceEpoch(parsed->atMs).toString(Qt::ISODateWithMs)}});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "inspect: cannot seed %s: %s\n", qPrintable(parsed->folder), e.what());
    return kExitFailure;
  }
  return kExitOk;
}

// inspect sports-hub DIR [--at TIME]: what the hub's repository gives each tab from
// DIR/sports_hub.db (made empty when missing), one JSON line per record, then each tab's count
// and milliseconds.
int sportsHubCommand(const QStringList& args) {
  const auto parsed = hubArgs(args, "inspect sports-hub DIR [--at TIME]");
  if (!parsed) return kExitBadInput;
  // The clock is set once to the requested instant and handed to both the repository and the
  // choice of standings leagues. They must share it, or the tables could belong to another day
  // than the events.
  const support::ManualClock clock(parsed->atMs);
  panel::UserAgentService userAgent;
  // The repository is built from these objects, so they are declared before it and destroyed after
  // it.
  sports::SportsHubDatabaseHelper helper(parsed->folder);
  sports::SportsHubRepository repository(userAgent, helper, clock);
  try {
    QElapsedTimer timer;
    timer.start();
    support::blockingWait(repository.warmCacheLayer());
    // restart() returns the time since the last start and begins anew. It is evaluated before the
    // line is printed, so printing one tab falls into the time of the next: a 40 ms read followed
    // by 3 ms of printing reports 40, and the 3 go to the following tab.
    printLine({{"tab", "warm"}, {"ms", timer.restart()}});
    const auto competitions = support::blockingWait(repository.featuredCompetitions());
    printTab("competitions", competitions, timer.restart(), leagueJson);
    const auto live = support::blockingWait(repository.liveNow());
    printTab("liveNow", live, timer.restart(), eventJson);
    const auto program = support::blockingWait(repository.programToday());
    printTab("programToday", program, timer.restart(), eventJson);
    // The leagues are read one by one, so each table has its own time and summary line. Leagues
    // other than the World Cup pass no season.
    for (const auto& league : sports::SportsWorldCup::standingsLeagues(clock)) {
      // The World Cup's table is the one of its 2026 season.
      const std::optional<std::string> season =
          league.id == sports::SportsWorldCup::kLeagueId
              ? std::optional<std::string>(sports::SportsWorldCup::kSeason)
              : std::nullopt;
      const auto rows = support::blockingWait(repository.standings(league.id, false, season));
      printTab("standings", rows, timer.restart(), rowJson,
               {{"league", QString::fromStdString(league.id)}});
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "inspect: the sports cache in %s cannot be read: %s\n",
                 qPrintable(parsed->folder), e.what());
    // An exception from any tab ends the command here; the tabs already printed remain on stdout,
    // so the exit code must be checked before the output is taken as complete.
    return kExitBadInput;
  }
  return kExitOk;
}

}  // namespace tarvio::inspect
