#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <QJsonArray>
#include <QString>

namespace tarvio::support::sqlite {
class Database;
}

namespace tarvio::test_panel {

// Writes sports_hub.db the way a program outside the product would: its own CREATE statements,
// rows of JSON array payloads under the cache keys, times in epoch milliseconds.
class SportsHubSeeder {
 public:
  static constexpr std::int64_t kMinute = 60'000;
  static constexpr std::int64_t kHour = 60 * kMinute;

  // Opens or makes FOLDER/sports_hub.db with the cache table and its index.
  explicit SportsHubSeeder(const QString& folder);
  ~SportsHubSeeder();
  SportsHubSeeder(const SportsHubSeeder&) = delete;
  SportsHubSeeder& operator=(const SportsHubSeeder&) = delete;

  QString path() const { return m_path; }

  // One row, replacing any under the key; the payload is written as given.
  void put(const std::string& key, const std::string& payloadJson, std::int64_t fetchedAtMs,
           std::int64_t ttlMs);
  void put(const std::string& key, const QJsonArray& payload, std::int64_t fetchedAtMs,
           std::int64_t ttlMs);

  // The hub's whole data as of `atMs`: the competitions (badges and posters at pictureBase), the
  // live scores (a Superliga match with score and minute, a Premier League and a Champions
  // League match, a half-time match, a finished league match and a finished World Cup match),
  // the programme of the local day of `atMs` (soon, later, one without time), the tables of 4328
  // (20 rows), 4331 (18), the World Cup 2026 (groups A and B and rows without group) and a stale
  // table of 4335.
  void seedHub(std::int64_t atMs, const std::string& pictureBase = "http://127.0.0.1");

  // The competitions again, with every kind of picture a card meets: Premier League's poster
  // fails (its gradient shows), Champions League has only a badge (blurred behind it), La Liga a
  // banner, Bundesliga the poster kSlowPoster (a test may make it slow), the World Cup both.
  static constexpr const char* kSlowPoster = "/pictures/poster/5.png";
  void seedCompetitionLooks(std::int64_t atMs, const std::string& pictureBase);

  // A crowded hub over seedHub's rows: `live` matches on air, `programme` matches later today
  // (`programmeStepMinutes` apart, an hour's heading over each hour's), the featured competitions
  // and the World Cup with badges only (blurred behind them) and a Premier League table of
  // `tableRows` rows.
  struct Crowd {
    int live = 60;
    int programme = 500;
    int tableRows = 100;
    int programmeStepMinutes = 1;
  };
  void seedCrowd(std::int64_t atMs, const std::string& pictureBase, const Crowd& crowd);

  // "YYYY-MM-DDTHH:MM:SS+00:00" of an epoch millisecond.
  static std::string utcStamp(std::int64_t ms);
  // "HH:MM:SS" of an epoch millisecond in local time.
  static std::string localTime(std::int64_t ms);
  // A table of `rows` rows, ranks 1.., points falling; `group` on every row when not empty.
  static QJsonArray table(int rows, int firstTeam, const QString& group = {});

 private:
  QString m_path;
  std::shared_ptr<support::sqlite::Database> m_db;
};

}  // namespace tarvio::test_panel
