/*
 * Checks that start-up and zap times are stored per backend in a database and later turned into
 * averages and scores. The fixture creates the database in a temporary directory with one account;
 * a test picks the active backend, calls the recorders and reads back rows or statistics.
 * Recorders may return before their row is written, so a test has to go through settle() or
 * samples() before it reads the table or adds rows of its own.
 */
#include "panel/backend/backend_device_telemetry.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "support/coro/blocking_wait.h"
#include "support/log_capture.h"

using namespace tarvio;
using namespace tarvio::panel;
using data::BackendDeviceMetricType;
using support::blockingWait;

namespace {

// Members are built in declaration order and the constructor body runs last: the directory must
// exist before the helper opens its database there, and the helper before the telemetry and the
// DAO that use it.
class BackendDeviceTelemetryTest : public ::testing::Test {
 protected:
  BackendDeviceTelemetryTest() {
    blockingWait(helper.database())
        ->execute(
            "INSERT INTO accounts (server_url, username, password) VALUES ('http://a.tv', 'ana', "
            "'')");
    // Takes the id of the row inserted just above, so no other insert may come between the two
    // statements.
    account = blockingWait(helper.database())->lastInsertRowId();
  }
  // Processes events while it waits, so that completions delivered to this thread can run. After
  // 5000 ms it gives up, and a stuck write fails the test instead of hanging it. The ASSERT
  // returns from settle() alone; the caller carries on.
  void settle() {
    QElapsedTimer waited;
    waited.start();
    while (telemetry.writesInFlight() > 0 && waited.elapsed() < 5000)
      QCoreApplication::processEvents();
    ASSERT_EQ(telemetry.writesInFlight(), 0);
  }
  std::vector<panel::BackendDeviceMetricRow> samples() {
    settle();
    return blockingWait(dao.listForAccount(account));
  }
  void useBackend(std::string id, std::optional<std::string> label) {
    telemetry.configure(account, std::move(label), std::move(id), {}, true);
  }

  QTemporaryDir dir;
  data::DatabaseHelper helper{dir.path()};
  support::ManualClock clock{1'700'000'000'000};
  std::int64_t account = 0;
  // The map gives one host a score of 80. StatisticsPerBackend expects 50 for a backend whose host
  // is not in it.
  BackendDeviceTelemetry telemetry{helper, clock, {{"edge.example.test", 80.0}}};
  panel::BackendDeviceTelemetryDao dao{helper};
};

TEST_F(BackendDeviceTelemetryTest, RecordsOnlyWhenConfiguredAndOn) {
  struct Case {
    const char* name;
    std::optional<std::int64_t> account;
    std::optional<std::string> backend;
    bool enabled;
  };
  // Each case breaks exactly one of the three conditions for recording. The account value 1 just
  // means "present"; the loop swaps in the fixture's real row id.
  const Case cases[] = {
      {"adaptive selection off", 1, "b1", false},
      {"no account", std::nullopt, "b1", true},
      {"no active backend", 1, std::nullopt, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    telemetry.configure(c.account ? std::optional(account) : std::nullopt, "Edge", c.backend, {},
                        c.enabled);
    tarvio::test::LogCapture log;
    telemetry.recordLiveStartup(900);
    telemetry.recordRadioStartup(100);
    EXPECT_TRUE(samples().empty());
    EXPECT_FALSE(log.text().contains("Backend")) << log.text().toStdString();
  }

  useBackend("b1", std::nullopt);
  tarvio::test::LogCapture log;
  // A negative duration is dropped without a row, while 0 is a valid measurement, hence the single
  // row below.
  telemetry.recordChannelZap(-1);
  telemetry.recordChannelZap(0);
  const auto rows = samples();
  ASSERT_EQ(rows.size(), 1u);
  // Without a label the backend id also fills the host column, and the device type stays "unknown"
  // because setDeviceType() was not called.
  EXPECT_EQ(rows[0], (panel::BackendDeviceMetricRow{
                         account, "b1", "b1", BackendDeviceMetricType::channelZap, 0, true,
                         "unknown", QDateTime::fromMSecsSinceEpoch(clock.nowMs()).toLocalTime()}));
  EXPECT_TRUE(log.text().contains("BackendZap: b1 channel_zap=0ms success=true device=unknown"));
  EXPECT_TRUE(log.text().contains("BackendPerformance: stored channel_zap backend=b1 ms=0"));
}

TEST_F(BackendDeviceTelemetryTest, EachRecorderWritesItsMetric) {
  EXPECT_EQ(telemetry.setDeviceType(), "Windows TV");
  useBackend("b2", "Edge 2");
  tarvio::test::LogCapture log;
  telemetry.recordLiveStartup(1);
  telemetry.recordChannelZap(2);
  telemetry.recordVodStartup(3);
  telemetry.recordSeriesStartup(4);
  telemetry.recordRadioStartup(5);
  // The five durations differ, so each can serve as the key that tells which recorder wrote the
  // row; two recorders with swapped metrics would show up here.
  std::map<std::int64_t, BackendDeviceMetricType> byMs;
  for (const auto& r : samples()) {
    byMs[r.durationMs] = r.metricType;
    EXPECT_EQ(r.backendHost, "Edge 2");
    EXPECT_EQ(r.deviceType, "Windows TV");
  }
  using T = BackendDeviceMetricType;
  EXPECT_EQ(byMs, (std::map<std::int64_t, T>{{1, T::liveStartup},
                                             {2, T::channelZap},
                                             {3, T::vodStartup},
                                             {4, T::seriesStartup},
                                             {5, T::radioStartup}}));
  EXPECT_TRUE(log.text().contains("BackendStartup: Edge 2 live_startup=1ms"));
  EXPECT_TRUE(log.text().contains(
      "BackendTelemetry: Edge 2 series_startup=4ms success=true device=Windows TV"));
}

TEST_F(BackendDeviceTelemetryTest, StatisticsPerBackend) {
  // "b1": live starts only, averaged with rounding; "b2": a zap and a failed sample; "gone": no
  // longer listed anywhere.
  useBackend("gone", "edge.example.test");
  telemetry.recordVodStartup(4000);
  clock.advance(10);
  useBackend("b1", "B one");
  telemetry.recordLiveStartup(1000);
  telemetry.recordLiveStartup(1001);
  clock.advance(10);
  useBackend("b2", "B two");
  telemetry.recordChannelZap(500);
  // The recorded samples must be in the table before the next row is inserted directly. That row
  // carries success 0 and 99999 ms, which would wreck the average of b2 if it were counted.
  settle();
  blockingWait(helper.database())
      ->execute(
          "INSERT INTO backend_device_telemetry (account_id, backend_id, backend_host, "
          "metric_type, "
          "duration_ms, success, recorded_at) VALUES (?, 'b2', 'B two', 'channel_zap', 99999, 0, "
          "1)",
          account);

  // The score of b2 arrives through configure(), whereas b1 gets its 90 as an argument of
  // statsForAccount(). "gone" has neither and ends at 0.
  BackendScoreModel fromSelector;
  fromSelector.endpoint = {"b2", "b2.tv", std::nullopt, 0};
  fromSelector.finalScore = 70;
  telemetry.configure(account, "B two", "b2", {fromSelector}, true);

  const auto rows =
      blockingWait(telemetry.statsForAccount(account, {{"b1", 90}}, {{"b1", "Proxy - 1"}}));
  ASSERT_EQ(rows.size(), 3u);
  // Dereferences the search result directly, so the id asked for must be among the rows.
  const auto find = [&](const std::string& id) {
    return *std::find_if(rows.begin(), rows.end(),
                         [&](const auto& r) { return r.backendId == id; });
  };

  const auto b1 = find("b1");
  EXPECT_EQ(b1.label, "Proxy - 1");
  // The mean of 1000 and 1001 is 1000.5, which rounds up to 1001. The device score starts from
  // that rounded value: 1001 of 2500 ms is 40.04 percent, leaving 59.96.
  EXPECT_EQ(b1.avgLiveStartupMs, 1001);
  EXPECT_EQ(b1.avgChannelZapMs, std::nullopt);
  EXPECT_EQ(b1.sampleCount, 2);
  EXPECT_NEAR(b1.deviceScore, 100 - 1001.0 / 2500 * 100, 1e-9);  // the live score alone
  EXPECT_EQ(b1.backendScore, 90);
  EXPECT_EQ(b1.hostScore, 50);

  const auto b2 = find("b2");
  EXPECT_EQ(b2.label, "B two");
  EXPECT_EQ(b2.avgChannelZapMs, 500);  // the failed sample does not count
  EXPECT_EQ(b2.sampleCount, 1);
  EXPECT_EQ(b2.backendScore, 70);  // from the selector's scores

  const auto gone = find("gone");
  EXPECT_EQ(gone.label, "edge.example.test");
  EXPECT_EQ(gone.backendScore, 0);
  EXPECT_EQ(gone.hostScore, 80);
  // The combined score is a geometric mean of three factors. Host score 80 gives 0.8 and the other
  // two enter as 0.001 rather than 0, so the result is about 0.93 and not zero.
  EXPECT_NEAR(gone.combinedScore, 100 * std::cbrt(0.8 * 0.001 * 0.001), 1e-9);

  for (std::size_t i = 1; i < rows.size(); ++i)
    EXPECT_GE(rows[i - 1].combinedScore, rows[i].combinedScore);
  EXPECT_EQ(rows.back().backendId, "gone");
}

}  // namespace
