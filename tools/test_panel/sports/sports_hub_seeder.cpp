/*
 * Fills a SQLite cache table with made-up sports data whose times are counted from one instant
 * given by the caller. The seed methods build JSON arrays from shared helpers and store them
 * through put, which keeps one row per key. They write some of the same keys, so the last call
 * wins: the small hub goes in first, and the crowd or the picture variant then replaces parts of
 * it. Whether a row is fresh or stale follows from its fetch time and lifetime, both chosen here.
 */
#include "sports_hub_seeder.h"

#include <QDateTime>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include "support/sqlite/database.h"
#include "test_pictures.h"

namespace tarvio::test_panel {

namespace {

QString address(const std::string& base, const std::string& path) {
  return QString::fromStdString(base + path);
}

// One picture number selects both the badge and the poster. Callers that need another mix
// overwrite strPoster afterwards or build the object by hand.
QJsonObject league(const char* id, const char* name, const std::string& base, int picture) {
  return QJsonObject{
      {"idLeague", id},
      {"strLeague", name},
      {"strSport", "Soccer"},
      {"strBadge", address(base, TestPictures::patternPath(picture))},
      {"strPoster", address(base, TestPictures::posterPath(picture))},
      {"strCurrentSeason", "2025-2026"},
  };
}

// Holds bare pointers, so the strings must outlive the call to event, which copies them into JSON.
// A null status leaves strStatus out of the event.
struct Match {
  const char* id;
  const char* league;
  const char* leagueId;
  const char* home;
  const char* away;
  const char* status;
};

// The kick-off is written twice: strTimestamp in UTC, and strTimeLocal with dateEventLocal in the
// machine's own zone, so the local fields depend on where the program runs. The badge number comes
// from the event id, e.g. 2001 % 12 = 9.
QJsonObject event(const Match& m, std::int64_t kickOffMs, const std::string& base) {
  QJsonObject out{
      {"idEvent", m.id},
      {"strEvent", QString("%1 vs %2").arg(m.home, m.away)},
      {"strSport", "Soccer"},
      {"strLeague", m.league},
      {"idLeague", QString(m.leagueId).toLongLong()},  // the source sends ids as numbers too
      {"strHomeTeam", m.home},
      {"strAwayTeam", m.away},
      {"strLeagueBadge", address(base, TestPictures::patternPath(QString(m.id).toInt() % 12))},
      {"strTimestamp", QString::fromStdString(SportsHubSeeder::utcStamp(kickOffMs))},
      {"strTimeLocal", QString::fromStdString(SportsHubSeeder::localTime(kickOffMs))},
      {"dateEventLocal", QDateTime::fromMSecsSinceEpoch(kickOffMs).date().toString(Qt::ISODate)},
  };
  if (m.status) out["strStatus"] = m.status;
  return out;
}

// The order matters, because tables take consecutive teams from a start position: 0 is Arsenal, 20
// Bayern, 38 Mexico and 42 Morocco. Inserting or moving a name shifts the teams of the seeded
// tables. The 46 names are an even count, which also keeps the pairs of seedCrowd intact when they
// wrap round.
const char* const kTeams[] = {
    "Arsenal",    "Chelsea",    "Liverpool",  "Everton",    "Fulham",      "Brentford",
    "Newcastle",  "Burnley",    "Wolves",     "Brighton",   "Bournemouth", "Aston Villa",
    "Leeds",      "Sunderland", "Tottenham",  "West Ham",   "Nottingham",  "Palace",
    "Manchester", "City",       "Bayern",     "Dortmund",   "Leipzig",     "Freiburg",
    "Mainz",      "Augsburg",   "Bremen",     "Wolfsburg",  "Union",       "Koln",
    "Hamburg",    "Stuttgart",  "Hoffenheim", "Heidenheim", "Gladbach",    "St. Pauli",
    "Leverkusen", "Frankfurt",  "Mexico",     "Canada",     "Brazil",      "Japan",
    "Morocco",    "Norway",     "Spain",      "Ghana",
};

}  // namespace

SportsHubSeeder::SportsHubSeeder(const QString& folder)
    : m_path(QDir(folder).filePath("sports_hub.db")) {
  // The folder has to exist before the open, since SQLite makes a missing database file but not a
  // missing directory.
  QDir().mkpath(folder);
  m_db = support::sqlite::Database::open(m_path.toStdString());
  // IF NOT EXISTS lets a second seeder open the same folder and keep the rows already there.
  m_db->exec(
      "CREATE TABLE IF NOT EXISTS sports_hub_cache (cache_key TEXT PRIMARY KEY, "
      "payload_json TEXT NOT NULL, fetched_at INTEGER NOT NULL, ttl_ms INTEGER NOT NULL)");
  m_db->exec(
      "CREATE INDEX IF NOT EXISTS idx_sports_hub_cache_fetched ON sports_hub_cache (fetched_at)");
  m_db->exec("PRAGMA user_version = 1");
}

SportsHubSeeder::~SportsHubSeeder() = default;

void SportsHubSeeder::put(const std::string& key, const std::string& payloadJson,
                          std::int64_t fetchedAtMs, std::int64_t ttlMs) {
  // cache_key is the primary key, so OR REPLACE swaps the whole row, fetch time and lifetime
  // included.
  m_db->execute(
      "INSERT OR REPLACE INTO sports_hub_cache (cache_key, payload_json, fetched_at, ttl_ms) "
      "VALUES (?, ?, ?, ?)",
      key, payloadJson, fetchedAtMs, ttlMs);
}

// Serialises without whitespace and hands over to the text overload, which does the writing.
void SportsHubSeeder::put(const std::string& key, const QJsonArray& payload,
                          std::int64_t fetchedAtMs, std::int64_t ttlMs) {
  put(key, QJsonDocument(payload).toJson(QJsonDocument::Compact).toStdString(), fetchedAtMs, ttlMs);
}

// The offset is appended by hand because the format pattern prints none. Milliseconds are dropped:
// 0 gives "1970-01-01T00:00:00+00:00".
std::string SportsHubSeeder::utcStamp(std::int64_t ms) {
  return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc())
             .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
             .toStdString() +
         "+00:00";
}

std::string SportsHubSeeder::localTime(std::int64_t ms) {
  return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("HH:mm:ss")).toStdString();
}

// Teams are taken from kTeams at firstTeam and onwards, wrapping at the end, so more rows than
// teams repeat names. With firstTeam 0, rank 47 is Arsenal again, but its idTeam is 133647 instead
// of 133601, so ids stay distinct within a table. Some counts are JSON strings and others numbers,
// which a reader has to accept both ways.
QJsonArray SportsHubSeeder::table(int rows, int firstTeam, const QString& group) {
  QJsonArray out;
  const int teams = static_cast<int>(std::size(kTeams));
  for (int rank = 1; rank <= rows; ++rank) {
    // Points fall with the rank: 3 a win, 1 a draw, one point less a place.
    const int played = 20;
    const int draw = rank % 2;
    // Rank 1 has 1 draw, (60 - 1 - 1) / 3 = 19 wins, no loss and 58 points. The clamp matters in
    // long tables: rank 100 would get -13 wins, and gets 0 wins and 20 losses instead. Wins, draws
    // and losses add up to the 20 played in each row.
    const int win = std::max(0, (60 - rank - draw) / 3);
    const int loss = std::max(0, played - win - draw);
    QJsonObject row{
        {"intRank", QString::number(rank)},
        {"strTeam", kTeams[(firstTeam + rank - 1) % teams]},
        {"idTeam", 133600 + firstTeam + rank},
        {"strBadge", QString("http://127.0.0.1/pictures/pattern/%1.png").arg(rank % 12)},
        {"intPlayed", QString::number(played)},
        {"intWin", QString::number(win)},
        {"intDraw", QString::number(draw)},
        {"intLoss", QString::number(loss)},
        {"intGoalsFor", 40 - rank},
        {"intGoalsAgainst", 10 + rank},
        {"intPoints", QString::number(win * 3 + draw)},
        {"strForm", rank % 2 ? "WWDLW" : "LDWWL"},
    };
    // Without a group the key is left out altogether, not written as an empty string.
    if (!group.isEmpty()) row["strGroup"] = group;
    out.append(row);
  }
  return out;
}

// Writes the same "competitions" key as seedHub and seedCrowd, so it must run after them for its
// pictures to stay.
void SportsHubSeeder::seedCompetitionLooks(std::int64_t at, const std::string& base) {
  QJsonObject premier = league("4328", "English Premier League", base, 1);
  premier["strPoster"] = address(base, "/pictures/missing.png");
  const QJsonObject champions{{"idLeague", "4480"},
                              {"strLeague", "UEFA Champions League"},
                              {"strSport", "Soccer"},
                              {"strBadge", address(base, TestPictures::patternPath(2))}};
  const QJsonObject laLiga{{"idLeague", "4335"},
                           {"strLeague", "Spanish La Liga"},
                           {"strBadge", address(base, TestPictures::patternPath(3))},
                           {"strBanner", address(base, TestPictures::backdropPath(3))}};
  QJsonObject bundesliga = league("4331", "German Bundesliga", base, 5);
  bundesliga["strPoster"] = address(base, kSlowPoster);
  // Fetched an hour before `at` with a lifetime of 24 hours, so the row has 23 hours left.
  put("competitions",
      QJsonArray{premier, champions, laLiga, bundesliga, league("4429", "FIFA World Cup", base, 6)},
      at - kHour, 24 * kHour);
}

void SportsHubSeeder::seedHub(std::int64_t at, const std::string& base) {
  // La Liga carries its id as a number and has no strSport, while the entries made by league have
  // string ids.
  put("competitions",
      QJsonArray{
          league("4328", "English Premier League", base, 1),
          league("4480", "UEFA Champions League", base, 2),
          QJsonObject{{"idLeague", 4335},
                      {"strLeague", "Spanish La Liga"},
                      {"strBadge", address(base, TestPictures::patternPath(3))},
                      {"strBanner", address(base, TestPictures::backdropPath(3))}},
          league("4331", "German Bundesliga", base, 5),
          league("4429", "FIFA World Cup", base, 6),
          league("9999", "Liga Test", base, 7),
      },
      at - kHour, 24 * kHour);

  QJsonObject superliga =
      event({"2001", "Superliga", "4691", "FCSB", "CFR Cluj", "2H"}, at - 67 * kMinute, base);
  // Home score as a number and away score as a string, so one event covers both forms. The
  // progress of 67 agrees with a kick-off 67 minutes before `at`.
  superliga["intHomeScore"] = 2;
  superliga["intAwayScore"] = "1";
  superliga["strProgress"] = "67";
  superliga["strRound"] = "21";
  QJsonObject premier =
      event({"2002", "English Premier League", "4328", "Arsenal", "Chelsea", "1H"},
            at - 23 * kMinute, base);
  premier["intHomeScore"] = "0";
  premier["intAwayScore"] = "0";
  premier["strProgress"] = "23";
  // The minute stands in the status itself, "45+2'", and no strProgress is set.
  QJsonObject champions =
      event({"2003", "UEFA Champions League", "4480", "Real Madrid", "Bayern", "45+2'"},
            at - 50 * kMinute, base);
  champions["intHomeScore"] = 1;
  champions["intAwayScore"] = 1;
  champions["strRound"] = "League Phase";
  QJsonObject halfTime =
      event({"2004", "Italian Serie A", "4332", "Inter", "Milan", "HT"}, at - 55 * kMinute, base);
  halfTime["intHomeScore"] = 1;
  halfTime["intAwayScore"] = 0;
  QJsonObject finishedLeague = event(
      {"2005", "German Bundesliga", "4331", "Bayern", "Dortmund", "FT"}, at - 3 * kHour, base);
  finishedLeague["intHomeScore"] = 3;
  finishedLeague["intAwayScore"] = 1;
  QJsonObject worldCup =
      event({"2006", "FIFA World Cup", "4429", "Mexico", "Canada", "FT"}, at - 4 * kHour, base);
  worldCup["intHomeScore"] = 2;
  worldCup["intAwayScore"] = 0;
  worldCup["strRound"] = "GROUP A";
  // Ten seconds old with a lifetime of one minute: the row runs out 50 seconds after `at`.
  put("live_scores", QJsonArray{superliga, premier, champions, halfTime, finishedLeague, worldCup},
      at - 10'000, kMinute);

  QJsonObject laLiga =
      event({"3001", "Spanish La Liga", "4335", "Barcelona", "Sevilla", "NS"}, at + kHour, base);
  laLiga["strRound"] = "17";
  // The rounds come in several spellings: a bare "17", "etapa 21", and "group b" in lower case
  // beside the "GROUP A" of the live scores.
  QJsonObject rapid = event({"3002", "Superliga", "4691", "Rapid", "Dinamo", "NS"},
                            at + 2 * kHour + 30 * kMinute, base);
  rapid["strRound"] = "etapa 21";
  QJsonObject groupB =
      event({"3003", "FIFA World Cup", "4429", "Brazil", "Japan", "NS"}, at + 4 * kHour, base);
  groupB["strRound"] = "group b";
  groupB.remove("strTimeLocal");  // the clock comes from the timestamp
  QJsonObject bundesliga = event({"3004", "German Bundesliga", "4331", "Leipzig", "Freiburg", "NS"},
                                 at + 5 * kHour, base);
  // Built by hand because event would add teams and a kick-off time, which this entry must lack.
  QJsonObject practice{
      {"idEvent", "3005"},        {"strEvent", "Practice 1"}, {"strSport", "Motorsport"},
      {"strLeague", "Formula 1"}, {"idLeague", "4370"},
  };
  // The key carries the local date of `at`. Matches up to five hours ahead are stored under it
  // even when they start after midnight.
  const QString today = QDateTime::fromMSecsSinceEpoch(at).date().toString(Qt::ISODate);
  put("program_today:" + today.toStdString(),
      QJsonArray{laLiga, rapid, groupB, bundesliga, practice}, at - 5 * kMinute, 30 * kMinute);

  // 20 rows from position 0 run from Arsenal to City, and the 18 from position 20 run from Bayern
  // to Frankfurt, so the two tables share no team.
  put("standings:4328", table(20, 0), at - kHour, 6 * kHour);
  put("standings:4331", table(18, 20), at - kHour, 6 * kHour);
  // Both groups and the two ungrouped rows go into one array, so ranks start again at 1 three
  // times and strGroup alone tells the groups apart.
  QJsonArray worldCupTable = table(4, 38, "Group A");
  for (const auto& row : table(4, 42, "Group B")) worldCupTable.append(row);
  for (const auto& row : table(2, 30)) worldCupTable.append(row);
  put("standings:4429:2026", worldCupTable, at - kHour, 6 * kHour);
  // Two days old against a lifetime of one hour: read only as a stale row.
  put("standings:4335", table(20, 5), at - 48 * kHour, kHour);
}

// Replaces the live scores, the day's programme, the competitions and the table of 4328. Other
// rows, such as the remaining tables of seedHub, stay. The programme replaces the earlier one only
// if `at` falls on the same local day, as the date is part of its key.
void SportsHubSeeder::seedCrowd(std::int64_t at, const std::string& base, const Crowd& crowd) {
  const char* const leagues[][2] = {{"English Premier League", "4328"},
                                    {"UEFA Champions League", "4480"},
                                    {"Spanish La Liga", "4335"},
                                    {"German Bundesliga", "4331"},
                                    {"Superliga", "4691"}};
  const int teams = static_cast<int>(std::size(kTeams));
  // Index i fixes the event id, league and teams. Teams go in pairs, so i = 0 is Arsenal against
  // Chelsea, and i = 23 is the same pair again, then in another league because leagues repeat
  // every 5. eventId is a named local so that its characters live until event has copied them.
  const auto match = [&](int i, const char* status, std::int64_t kickOff) {
    const auto& [name, id] = leagues[i % std::size(leagues)];
    const std::string eventId = std::to_string(50000 + i);
    return event(
        {eventId.c_str(), name, id, kTeams[(2 * i) % teams], kTeams[(2 * i + 1) % teams], status},
        kickOff, base);
  };
  QJsonArray live;
  for (int i = 0; i < crowd.live; ++i) {
    // Kick-off and strProgress use the same minute, between 20 and 79: i = 5 started 25 minutes
    // ago, shows "25" and stands 1 to 2.
    QJsonObject m = match(i, i % 2 ? "2H" : "1H", at - (20 + i % 60) * kMinute);
    m["intHomeScore"] = i % 4;
    m["intAwayScore"] = i % 3;
    m["strProgress"] = QString::number(20 + i % 60);
    live.append(m);
  }
  put("live_scores", live, at - 10'000, kMinute);

  QJsonArray programme;
  for (int i = 0; i < crowd.programme; ++i) {
    // Indexes carry on after the live matches, so no event id is used twice. With the defaults the
    // first is 50060, five minutes after `at`, and the last starts 504 minutes after it.
    programme.append(
        match(crowd.live + i, "NS", at + (5 + i * crowd.programmeStepMinutes) * kMinute));
  }
  const QString today = QDateTime::fromMSecsSinceEpoch(at).date().toString(Qt::ISODate);
  put("program_today:" + today.toStdString(), programme, at - 5 * kMinute, 30 * kMinute);

  // Here the id comes first and the name second, the reverse of the leagues array above.
  const char* const featured[][2] = {{"4328", "English Premier League"},
                                     {"4480", "UEFA Champions League"},
                                     {"4335", "Spanish La Liga"},
                                     {"4332", "Italian Serie A"},
                                     {"4331", "German Bundesliga"},
                                     {"4370", "Formula 1"},
                                     {"4443", "UFC"},
                                     {"4460", "ATP World Tour"},
                                     {"4429", "FIFA World Cup"}};
  QJsonArray competitions;
  int picture = 0;
  for (const auto& [id, name] : featured) {
    competitions.append(QJsonObject{
        {"idLeague", id},
        {"strLeague", name},
        {"strBadge", address(base, TestPictures::patternPath(++picture))},
    });
  }
  put("competitions", competitions, at - kHour, 24 * kHour);
  put("standings:4328", table(crowd.tableRows, 0), at - kHour, 6 * kHour);
}

}  // namespace tarvio::test_panel
