/*
 * Checks the lookup of a stream's upstream addresses against a panel with two addresses, which are
 * asked in order. A usable answer ends the lookup even if nothing in it can be used, while a
 * refusal, a time-out or a 503 moves on. When no address is left the result is an empty list and
 * no exception. The tests count the requests at each address to show which ones were asked.
 */
#include "panel/operator/panel_content_api_client.h"

#include <chrono>
#include <memory>

#include <gtest/gtest.h>

#include "operator_test_util.h"
#include "support/coro/blocking_wait.h"

using namespace tarvio;
using namespace tarvio::panel;
using namespace std::chrono_literals;
using panel::test::kAppKey;
using panel::test::settingsFor;
using support::blockingWait;
using test_panel::OperatorPanel;
using test_panel::PanelFault;
using test_panel::TestPanel;
using Urls = std::vector<std::string>;

namespace {

class PanelContentApiClientTest : public ::testing::Test {
 protected:
  void SetUp() override { panel.start(); }

  PanelContentApiClient client(Urls bases, std::chrono::milliseconds timeout = 2s) {
    return PanelContentApiClient(std::make_shared<support::http::HttpClient>(),
                                 settingsFor(std::move(bases)), timeout);
  }
  std::size_t lookups(int address) {
    return panel.address(address).requests(OperatorPanel::kUpstreamPath).size();
  }

  // Expects the same key that settingsFor gives the client, and listens on two addresses, 0 and 1.
  OperatorPanel panel{kAppKey, 2};
};

}  // namespace

TEST_F(PanelContentApiClientTest, NoStreamIdSendsNothing) {
  auto c = client(panel.baseUrls());
  EXPECT_TRUE(blockingWait(c.upstreamUrlsForStream(0)).empty());
  EXPECT_TRUE(blockingWait(c.upstreamUrlsForStream(-3)).empty());
  EXPECT_EQ(lookups(0) + lookups(1), 0u);
}

TEST_F(PanelContentApiClientTest, TheFirstUsableAnswerGivesCleanHttpAddresses) {
  // Two of the seven entries stay: the first, trimmed, and the last. The empty and blank texts,
  // the number and the rtsp and file addresses are dropped.
  panel.setUpstreamUrls(
      42, R"([" http://edge.example/live/1.ts ", "", 7, "   ", "rtsp://cam.example/x",)"
          R"( "file:///etc/passwd", "https://b.example/2.m3u8"])");
  // Status 200 with success false is no usable answer, so the second address is asked.
  panel.address(0).setFault(OperatorPanel::kUpstreamPath,
                            OperatorPanel::json(200, R"({"success":false,"message":"busy"})", 1));
  auto c = client(panel.baseUrls());
  EXPECT_EQ(blockingWait(c.upstreamUrlsForStream(42)),
            (Urls{"http://edge.example/live/1.ts", "https://b.example/2.m3u8"}));
  EXPECT_EQ(lookups(0), 1u);
  // Has to stop the test on failure, because front() below needs an entry.
  ASSERT_EQ(lookups(1), 1u);
  const auto sent = panel.address(1).requests(OperatorPanel::kUpstreamPath).front();
  EXPECT_EQ(sent.queryValue("stream_id"), "42");
  EXPECT_EQ(sent.header("X-App-Key"), kAppKey);
}

TEST_F(PanelContentApiClientTest, AnEmptyUsableListEndsTheLookup) {
  // Both entries are blank, so the cleaned list is empty, yet the answer itself was usable.
  panel.setUpstreamUrls(7, R"(["  ", ""])");
  auto c = client(panel.baseUrls());
  EXPECT_TRUE(blockingWait(c.upstreamUrlsForStream(7)).empty());
  EXPECT_EQ(lookups(0), 1u);
  EXPECT_EQ(lookups(1), 0u);
}

TEST_F(PanelContentApiClientTest, NetworkFailuresGiveAnEmptyListAfterEveryAddress) {
  panel.setUpstreamUrls(9, R"(["http://edge.example/9.ts"])");
  // The answer comes after 900 ms and the client waits 300 ms, so the second address serves.
  panel.address(0).setFault(OperatorPanel::kUpstreamPath, PanelFault::delayed(900ms));
  auto slowFirst = client(panel.baseUrls(), 300ms);
  EXPECT_EQ(blockingWait(slowFirst.upstreamUrlsForStream(9)), Urls{"http://edge.example/9.ts"});

  panel.address(1).setFault(OperatorPanel::kUpstreamPath, PanelFault{.status = 503});
  const std::string closed = "http://127.0.0.1:" + std::to_string(TestPanel::unusedPort());
  // Each address fails in its own way: the first is still too slow, the second answers 503 and
  // nothing listens on the third.
  auto failing = client({panel.baseUrls()[0], panel.baseUrls()[1], closed}, 300ms);
  EXPECT_TRUE(blockingWait(failing.upstreamUrlsForStream(9)).empty());
}

TEST_F(PanelContentApiClientTest, WithoutAKeyNothingIsSent) {
  auto settings = settingsFor(panel.baseUrls());
  // The addresses stay valid, so the missing key alone must stop the request.
  settings.appKey.clear();
  PanelContentApiClient idle(std::make_shared<support::http::HttpClient>(), settings);
  EXPECT_TRUE(blockingWait(idle.upstreamUrlsForStream(42)).empty());
  EXPECT_EQ(lookups(0), 0u);
}
