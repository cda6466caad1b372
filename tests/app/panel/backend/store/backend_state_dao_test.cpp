/*
 * Runs two DAOs against a real SQLite database in a temporary directory: one keeps a single
 * backend state row per account, the other a capped log of device timings. The shared fixture
 * supplies the database, a hand-driven clock and raw SQL helpers, and the tests block on each
 * coroutine until it ends. Rows go in through a DAO and are compared after reading. Raw SQL writes
 * the values a DAO would not produce, then the DAO reads them back. Accounts are inserted first,
 * since their row ids key everything else.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "data/local/database_helper.h"
#include "panel/backend/store/backend_device_telemetry_dao.h"
#include "panel/backend/store/iptv_backend_state_dao.h"
#include "support/coro/blocking_wait.h"
#include "support/sqlite/sqlite_error.h"

using namespace tarvio;
using data::BackendDeviceMetricType;
using panel::BackendDeviceMetricRow;
using panel::BackendHealthModel;
using panel::BackendScoreModel;
using panel::IptvBackendEndpoint;
using panel::IptvBackendStateRow;
using support::blockingWait;

namespace {

class BackendStoresTest : public ::testing::Test {
 protected:
  std::shared_ptr<support::sqlite::Database> db() { return blockingWait(helper.database()); }
  // The row id belongs to the connection that did the insert, so both db() calls have to yield the
  // same one.
  std::int64_t addAccount(const std::string& user) {
    db()->execute(
        "INSERT INTO accounts (server_url, username, password) VALUES ('http://a.tv', ?, '')",
        user);
    return db()->lastInsertRowId();
  }
  // For queries whose first value is an integer: std::get throws on any other type, and a query
  // without a row would leave nothing to dereference.
  std::int64_t count(const std::string& sql) {
    return std::get<std::int64_t>(*db()->queryValue(sql));
  }

  // Declared before the helper, which takes its path. Members are destroyed in reverse, so the
  // helper goes before the directory is deleted.
  QTemporaryDir dir;
  data::DatabaseHelper helper{dir.path()};
  // Time stands still until a test advances it, so a stored timestamp can be compared exactly.
  support::ManualClock clock{1'700'000'000'000};
};

class IptvBackendStateDaoTest : public BackendStoresTest {
 protected:
  // Fills every optional field of the row, and pairs a score that has health data with one that
  // has none, so both shapes go through storage.
  IptvBackendStateRow sampleRow(std::int64_t accountId) {
    const IptvBackendEndpoint primary = IptvBackendEndpoint::primary("http://a.tv");
    const IptvBackendEndpoint b2{"b2", "http://b2.tv:8080", "Edge 2", 3};
    BackendHealthModel health;
    health.endpoint = b2;
    health.reachable = true;
    health.dnsMs = 2;
    health.connectMs = 30;
    health.apiRttMs = 120;
    health.rttMs = 120;
    health.apiValid = true;
    health.error = "API: slow";
    // The trailing 500 ms would be lost by a format that kept whole seconds only.
    health.probedAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'500).toLocalTime();
    BackendScoreModel withHealth{b2, 91.5, 85, 100, 100, 100, health};
    BackendScoreModel withoutHealth{primary, 44, 0, 100, 70, 0, std::nullopt};
    return {accountId,
            {primary, b2},
            "b2",
            data::BackendSelectionMode::manual,
            "b2",
            {withHealth, withoutHealth},
            {{"primary", 70}, {"b2", 100}},
            QDateTime::fromMSecsSinceEpoch(1'700'000'001'000).toLocalTime()};
  }

  panel::IptvBackendStateDao dao{helper, clock};
};

TEST_F(IptvBackendStateDaoTest, KeepsOneRowPerAccount) {
  const auto account = addAccount("ana");
  EXPECT_FALSE(blockingWait(dao.getForAccount(account)));
  blockingWait(dao.deleteForAccount(account));  // no row: no error

  auto first = sampleRow(account);
  blockingWait(dao.upsert(first));
  EXPECT_EQ(blockingWait(dao.getForAccount(account)), first);

  auto second = first;
  // The second write also empties two optional fields, so an upsert that skipped missing values
  // would leave the old "b2" and probe time behind.
  second.activeBackendId = "primary";
  second.selectionMode = data::BackendSelectionMode::automatic;
  second.manualBackendId.reset();
  second.lastProbeAt.reset();
  // Without this step both writes would carry the same time, and the updated_at check below could
  // not tell an update from the first insert.
  clock.advance(5);
  blockingWait(dao.upsert(second));
  EXPECT_EQ(blockingWait(dao.getForAccount(account)), second);
  EXPECT_EQ(count("SELECT COUNT(*) FROM iptv_backend_state"), 1);
  EXPECT_EQ(count("SELECT updated_at FROM iptv_backend_state"), clock.nowMs());

  blockingWait(dao.deleteForAccount(account));
  EXPECT_FALSE(blockingWait(dao.getForAccount(account)));
}

TEST_F(IptvBackendStateDaoTest, ReadsDamagedColumnsAsEmptyValues) {
  const auto account = addAccount("ana");
  const auto stored = sampleRow(account);
  // The b2 score, the one with health data. The cases splice it around damaged elements to show
  // which neighbours survive.
  const std::string goodScore = stored.scores[0].toJson();
  struct Case {
    const char* name;
    const char* column;
    std::string value;
    std::function<void(const IptvBackendStateRow&)> check;
  };
  const Case cases[] = {
      {"a score of an endpoint no longer listed is dropped", "scores_json",
       R"([{"endpoint_id":"gone","final_score":99},)" + goodScore + "]",
       [&](const auto& r) { EXPECT_EQ(r.scores, std::vector{stored.scores[0]}); }},
      {"an unreadable score ends the scores, earlier ones stay", "scores_json",
       "[" + goodScore + R"(,{"endpoint_id":"primary","final_score":"high"},)" + goodScore + "]",
       [&](const auto& r) { EXPECT_EQ(r.scores, std::vector{stored.scores[0]}); }},
      {"a score id that is not text ends the scores", "scores_json",
       R"([{"endpoint_id":7},)" + goodScore + "]",
       [](const auto& r) { EXPECT_TRUE(r.scores.empty()); }},
      {"scores that are not JSON", "scores_json", "{oops",
       [](const auto& r) { EXPECT_TRUE(r.scores.empty()); }},
      {"stability above 100 and null read as 100", "stability_json", R"({"primary":150,"b2":null})",
       [](const auto& r) {
         EXPECT_EQ(r.stability, (panel::StabilityMap{{"primary", 100}, {"b2", 100}}));
       }},
      {"a stability text value empties the map", "stability_json", R"({"primary":50,"b2":"9"})",
       [](const auto& r) { EXPECT_TRUE(r.stability.empty()); }},
      {"the mode compares exactly", "selection_mode", "MANUAL",
       [](const auto& r) { EXPECT_EQ(r.selectionMode, data::BackendSelectionMode::automatic); }},
      {"unreadable endpoints drop every score too", "endpoints_json", "not json",
       [](const auto& r) {
         // The scores column is still intact here. Its elements name endpoints by id, and with no
         // endpoint listed none can be matched, as in the first case.
         EXPECT_TRUE(r.endpoints.empty());
         EXPECT_TRUE(r.scores.empty());
       }},
      {"a probe time that is not an integer", "last_probe_at", "yesterday",
       [](const auto& r) { EXPECT_FALSE(r.lastProbeAt); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Rewrites the whole row, so the column damaged by the previous case is good again and each
    // case tests one fault.
    blockingWait(dao.upsert(stored));
    // Column names come from the fixed table above.
    db()->execute(std::string("UPDATE iptv_backend_state SET ") + c.column + " = ?", c.value);
    const auto row = blockingWait(dao.getForAccount(account));
    ASSERT_TRUE(row);
    c.check(*row);
  }
}

class BackendDeviceTelemetryDaoTest : public BackendStoresTest {
 protected:
  // The host follows from the backend, "b1" giving "b1.tv"; success and device type are fixed, so
  // samples differ only in the arguments.
  BackendDeviceMetricRow sample(std::int64_t account, std::string backend,
                                BackendDeviceMetricType type, std::int64_t ms, std::int64_t at) {
    return {account, backend, backend + ".tv", type,
            ms,      true,    "Windows TV",    QDateTime::fromMSecsSinceEpoch(at).toLocalTime()};
  }

  panel::BackendDeviceTelemetryDao dao{helper};
};

TEST_F(BackendDeviceTelemetryDaoTest, TheHundredAndFirstSamplePrunesOnlyItsOwnOldest) {
  const auto ana = addAccount("ana");
  const auto bob = addAccount("bob");
  using T = BackendDeviceMetricType;
  // Written out of time order: the oldest sample is the fifth one written.
  for (int i = 0; i < 100; ++i) {
    // The fifth sample gets time 1'000 and duration 1004, the others times from 10'000 to 10'099.
    // Pruning by insertion order would remove duration 1000 instead.
    const std::int64_t at = i == 4 ? 1'000 : 10'000 + i;
    blockingWait(dao.insert(sample(ana, "b1", T::liveStartup, 1000 + i, at)));
  }
  // These three are older than the whole group above, and each differs from it in one part of the
  // key: metric, backend or account. A prune that ignored that part would delete them first.
  blockingWait(dao.insert(sample(ana, "b1", T::channelZap, 1, 500)));
  blockingWait(dao.insert(sample(ana, "b2", T::liveStartup, 2, 500)));
  blockingWait(dao.insert(sample(bob, "b1", T::liveStartup, 3, 500)));
  EXPECT_EQ(count("SELECT COUNT(*) FROM backend_device_telemetry"), 103);

  // Sample 101 of its group: one row comes in and one goes out, so the total stays at 103.
  blockingWait(dao.insert(sample(ana, "b1", T::liveStartup, 9, 20'000)));
  EXPECT_EQ(count("SELECT COUNT(*) FROM backend_device_telemetry"), 103);
  EXPECT_EQ(count("SELECT COUNT(*) FROM backend_device_telemetry WHERE duration_ms = 1004"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM backend_device_telemetry WHERE recorded_at = 500"), 3);

  const auto anaRows = blockingWait(dao.listForAccount(ana));
  // Ana keeps 100 rows in the full group plus the channelZap and b2 samples; Bob's row is left
  // out.
  ASSERT_EQ(anaRows.size(), 102u);
  EXPECT_EQ(anaRows.front(), sample(ana, "b1", T::liveStartup, 9, 20'000));
  // Newest first. Ana's two samples at time 500 may come in either order.
  EXPECT_TRUE(std::is_sorted(anaRows.begin(), anaRows.end(), [](const auto& a, const auto& b) {
    return a.recordedAt > b.recordedAt;
  }));
  EXPECT_EQ(blockingWait(dao.listForAccount(bob)).size(), 1u);
}

TEST_F(BackendDeviceTelemetryDaoTest, ReadsStoredRowsTolerantlyWhereItMay) {
  const auto ana = addAccount("ana");
  // Raw SQL, because the enum taken by insert has no value for an unknown metric key.
  db()->execute(
      "INSERT INTO backend_device_telemetry (account_id, backend_id, backend_host, metric_type, "
      "duration_ms, "
      "success, device_type, recorded_at) VALUES (?, 'b1', 'b1.tv', 'warp_speed', 0, 0, NULL, 5)",
      ana);
  blockingWait(dao.insert(sample(ana, "b1", BackendDeviceMetricType::radioStartup, 700, 6)));
  const auto rows = blockingWait(dao.listForAccount(ana));
  // The list is newest first, so the sample at time 6 is rows[0] and the raw row at time 5 is
  // rows[1].
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].metricType, BackendDeviceMetricType::radioStartup);
  EXPECT_TRUE(rows[0].success);
  EXPECT_EQ(rows[1].metricType, BackendDeviceMetricType::liveStartup);  // unknown key
  EXPECT_FALSE(rows[1].success);
  EXPECT_EQ(rows[1].deviceType, std::nullopt);

  // SQLite keeps text that it cannot convert to a number. One such duration fails the whole list
  // instead of being skipped or read as zero.
  db()->execute("UPDATE backend_device_telemetry SET duration_ms = 'slow' WHERE recorded_at = 5");
  EXPECT_THROW(blockingWait(dao.listForAccount(ana)), support::sqlite::SqliteTypeError);
}

TEST(BackendDeviceMetricType, StorageKeysRoundTrip) {
  using T = BackendDeviceMetricType;
  for (const auto type :
       {T::liveStartup, T::channelZap, T::vodStartup, T::seriesStartup, T::radioStartup}) {
    EXPECT_EQ(data::parseStored<BackendDeviceMetricType>(data::toStored(type)), type);
  }
  // A round trip alone would still pass if a key changed in both directions; the literal pins the
  // text that stored rows already hold.
  EXPECT_EQ(data::toStored(T::seriesStartup), "series_startup");
  EXPECT_EQ(data::parseStored<BackendDeviceMetricType>("LIVE_STARTUP"), std::nullopt);
}

}  // namespace
