/*
 * Checks the statistics rows built for the listed backends: one row each, with samples credited to
 * the active backend and ties ordered by label. The fixture holds the playback gate for its whole
 * life, and the recorder writes to the same database the container uses. The test signs in with
 * two cached routes, records one startup time, waits for the write and then asks for the rows
 * anew.
 */
#include "frame/backend/backend_telemetry_providers.h"

#include <gtest/gtest.h>

#include "app/frame/frame_test_fixture.h"
#include "frame/backend/iptv_backend_providers.h"
#include "playback/global_playback_gate.h"

using namespace std::chrono_literals;
using namespace tarvio;
using namespace tarvio::frame;
using support::blockingWait;

namespace {

class BackendTelemetryProvidersTest : public ::testing::Test {
 protected:
  BackendTelemetryProvidersTest() {
    // A playing player defers every probe run: no backend gets a score, so only labels differ.
    blockingWait(
        gate().claim(playback::ActivePlayerKind::live, QStringLiteral("ch"), std::nullopt));
  }
  // The gate outlives the test, so a claim left behind would still count in the tests that follow.
  ~BackendTelemetryProvidersTest() override {
    blockingWait(gate().release(playback::ActivePlayerKind::live));
  }
  static playback::GlobalPlaybackGate& gate() { return playback::GlobalPlaybackGate::instance(); }

  std::unique_ptr<support::state::ProviderContainer> makeContainer() {
    return std::make_unique<support::state::ProviderContainer>(fixture.overrides({
        backendDeviceTelemetryRecorderProvider.overrideWithValue(recorder),
    }));
  }

  // Declared before the recorder, which is built on this fixture's database and must be destroyed
  // before it.
  test::FrameFixture fixture;
  std::shared_ptr<panel::BackendDeviceTelemetry> recorder =
      std::make_shared<panel::BackendDeviceTelemetry>(*fixture.database);
};

TEST_F(BackendTelemetryProvidersTest, EveryListedBackendHasARowAndEqualScoresGoByLabel) {
  auto c = makeContainer();
  EXPECT_TRUE(blockingWait(c->future(backendTelemetryStatsProvider)).empty());  // signed out

  {
    panel::IptvRoutesCacheDao routes(*fixture.database);
    // Stored in the opposite order to the expected one, and with blanks around one label. Compared
    // untrimmed, " beta " would come before "alpha", because a blank sorts before letters.
    blockingWait(routes.replaceCatalog({{"r2", "http://127.0.0.1:9", std::string(" beta "), 0},
                                        {"r1", "http://127.0.0.1:10", std::string("alpha"), 0}},
                                       1, std::nullopt));
  }
  // Read only for its effect: the provider is built before the sign-in and can follow the session
  // from its start.
  c->read(backendDeviceTelemetryProvider);
  ASSERT_TRUE(
      blockingWait(c->notifier(authProvider).loginFromResolvedCredentials(fixture.credentials())));
  auto* selector = c->read(backendSelectorServiceProvider);
  // Three are the account's own address plus the two cached routes.
  ASSERT_TRUE(test::FrameFixture::waitFor([&] { return selector->endpoints().size() == 3; }, 5000));
  ASSERT_EQ(selector->activeBackendId(), "primary");

  // The recorder follows the session and the active backend: this sample counts for "primary".
  recorder->recordLiveStartup(900);
  // Recording returns before the sample is stored, so the rows may be asked for only once no write
  // is in flight.
  ASSERT_TRUE(test::FrameFixture::waitFor([&] { return recorder->writesInFlight() == 0; }));
  // Makes the next read compute the rows after the write, not reuse an earlier result.
  c->invalidate(backendTelemetryStatsProvider);
  const auto stats = blockingWait(c->future(backendTelemetryStatsProvider));

  ASSERT_EQ(stats.size(), 3u);
  // The map serves checks of single rows; their order is checked further down on the list itself.
  std::map<std::string, panel::BackendTelemetryStats> byId;
  for (const auto& row : stats) byId[row.backendId] = row;
  EXPECT_EQ(byId["primary"].sampleCount, 1);
  // With a single sample the average is that sample.
  EXPECT_EQ(byId["primary"].avgLiveStartupMs, 900);
  for (const char* unused : {"r1", "r2"}) {
    SCOPED_TRACE(unused);
    EXPECT_EQ(byId[unused].sampleCount, 0);
    EXPECT_EQ(byId[unused].deviceScore, 0);
    EXPECT_EQ(byId[unused].backendScore, 0);
    EXPECT_FALSE(byId[unused].avgLiveStartupMs.has_value());
  }
  EXPECT_EQ(byId["r2"].label, "beta");  // trimmed
  // The two unused backends tie and stand by label.
  std::vector<std::string> unusedOrder;
  for (const auto& row : stats) {
    if (row.sampleCount == 0) unusedOrder.push_back(row.label);
  }
  EXPECT_EQ(unusedOrder, (std::vector<std::string>{"alpha", "beta"}));
  // Equal scores show that the order above came from the labels.
  EXPECT_EQ(byId["r1"].combinedScore, byId["r2"].combinedScore);
}

}  // namespace
