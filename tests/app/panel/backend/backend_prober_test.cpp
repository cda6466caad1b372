/*
 * Runs the backend prober against local test panels and a scripted name resolver, and checks what
 * each step leaves in the health result. A probe goes through name look-up, connect, TLS where
 * needed, and the API request; a step that fails leaves the later timings empty. Failures come
 * back as flags and an error text in the result, not as exceptions. The last tests check, without
 * any network, how an address becomes a probe target and which API answers count as a login.
 */
#include "panel/backend/backend_prober.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

#include "backend_test_util.h"
#include "connect_blackhole.h"
#include "support/coro/blocking_wait.h"
#include "support/log_capture.h"

using namespace std::chrono_literals;
using namespace tarvio;
using namespace tarvio::panel;
using namespace tarvio::panel::test;
using support::blockingWait;

namespace {

// The prober owns the resolver, and the raw pointer is kept so that tests can script it. A test
// that assigns a new prober must not use that pointer afterwards.
class BackendProberTest : public ::testing::Test {
 protected:
  BackendProberTest() {
    auto owned = std::make_unique<ScriptedResolver>();
    resolver = owned.get();
    prober = std::make_unique<BackendProber>(std::move(owned),
                                             BackendProbeLimits{300ms, 300ms, 1500ms}, clock);
  }
  BackendHealthModel probe(IptvBackendEndpoint endpoint) {
    return blockingWait(prober->probe(std::move(endpoint), kPassword, kUserAgent, kUser));
  }

  support::ManualClock clock{1'700'000'000'000};
  ScriptedResolver* resolver = nullptr;
  std::unique_ptr<BackendProber> prober;
};

TEST_F(BackendProberTest, AHealthyBackendIsMeasuredStepByStep) {
  TestBackend backend;
  const auto h = probe(backend.endpoint("b1"));
  EXPECT_TRUE(h.reachable);
  EXPECT_FALSE(h.timedOut);
  EXPECT_TRUE(h.apiValid);
  EXPECT_EQ(h.error, std::nullopt);
  // These are optionals, so the check is for presence: a step measured as 0 ms on a fast machine
  // still passes.
  EXPECT_TRUE(h.dnsMs && h.connectMs && h.apiRttMs);
  EXPECT_EQ(h.rttMs, h.apiRttMs);
  EXPECT_EQ(h.tlsMs, std::nullopt);  // plain http
  EXPECT_EQ(h.probedAt, QDateTime::fromMSecsSinceEpoch(clock.nowMs()).toLocalTime());
  EXPECT_EQ(h.endpoint.id, "b1");

  const auto requests = backend.panel.requests("/player_api.php");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].queryKeys(), (std::vector<std::string>{"username", "password"}));
  EXPECT_EQ(requests[0].queryValue("password"), kPassword);
  EXPECT_EQ(requests[0].header("User-Agent"), kUserAgent);
}

// Drives one prober through failures at different steps and checks that flags, timings and error
// text agree on where the probe stopped. Two login variants sit among them to show that the text
// TRUE passes and the JSON boolean does not.
TEST_F(BackendProberTest, FailuresEndInTheHealthResult) {
  TestBackend authPage, badGateway, acceptsText, rejectsBoolean;
  authPage.answerApi(htmlAuthPage());
  badGateway.answerApi(test_panel::PanelFault::withStatus(502));
  acceptsText.answerApi(
      test_panel::PanelFault::answer("application/json", R"({"user_info":{"auth":"TRUE"}})"));
  rejectsBoolean.answerApi(
      test_panel::PanelFault::answer("application/json", R"({"user_info":{"auth":true}})"));
  // The delay of 2 s is far above the 300 ms limits of the fixture, so this look-up is cut off.
  resolver->script("slow.test", {.delay = 2s});
  resolver->script("missing.test", {.error = "Host not found"});
  const std::string closedPort =
      "http://127.0.0.1:" + std::to_string(test_panel::TestPanel::unusedPort());

  struct Case {
    const char* name;
    std::string host;
    bool reachable, timedOut, apiValid, dns, connect, api;
    std::optional<std::string> errorStart;
  };
  // An HTML page sent with a 401 still counts as an API answer and gets a round-trip time, while a
  // 502 does not, though the host is reachable in both cases. The look-up that times out sets
  // timedOut and leaves the error empty.
  const Case cases[] = {
      {"401 with an HTML page is an answer", authPage.host(), true, false, false, true, true, true,
       "API auth invalid"},
      {"502 is a failure of the client", badGateway.host(), true, false, false, true, true, false,
       "HTTP bad response (status 502) at 127.0.0.1:"},
      {"auth as the text TRUE is accepted", acceptsText.host(), true, false, true, true, true, true,
       std::nullopt},
      {"auth as the boolean true is not", rejectsBoolean.host(), true, false, false, true, true,
       true, "API auth invalid"},
      {"nothing listens on the port", closedPort, false, false, false, true, false, false, "TCP: "},
      {"a name that does not resolve", "http://missing.test:80", false, false, false, false, false,
       false, "DNS: Host not found"},
      {"a slow name look-up runs into its limit", "http://slow.test", false, true, false, false,
       false, false, std::nullopt},
  };
  tarvio::test::LogCapture log;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto h = probe({"x", c.host, std::nullopt, 0});
    EXPECT_EQ(h.reachable, c.reachable);
    EXPECT_EQ(h.timedOut, c.timedOut);
    EXPECT_EQ(h.apiValid, c.apiValid);
    EXPECT_EQ(h.dnsMs.has_value(), c.dns);
    EXPECT_EQ(h.connectMs.has_value(), c.connect);
    EXPECT_EQ(h.apiRttMs.has_value(), c.api);
    // The overall time is the API round trip if there was one, otherwise the connect time. For the
    // 502 case that is the connect time; for a failed look-up both are empty and so is rttMs.
    EXPECT_EQ(h.rttMs, h.apiRttMs ? h.apiRttMs : h.connectMs);
    // Compares just the start of the text, as the rest can hold a varying port or a message from
    // the system.
    if (c.errorStart) {
      ASSERT_TRUE(h.error);
      EXPECT_TRUE(h.error->starts_with(*c.errorStart)) << *h.error;
      // The request carries the password in its query, so an error text that quoted the URL would
      // expose it.
      EXPECT_EQ(h.error->find(kPassword), std::string::npos);
      EXPECT_EQ(h.error->find("player_api"), std::string::npos);
    } else {
      EXPECT_EQ(h.error, std::nullopt);
    }
  }
  EXPECT_EQ(resolver->cancelled(), 1);  // the slow look-up, once its limit passed
  EXPECT_TRUE(log.text().contains("BackendHealth: x probe fail: DNS timeout"));
  EXPECT_TRUE(
      log.text().contains(QString::fromUtf8("BackendHealth: x dns=nullms tcp=nullms api=nullms "
                                            "device→proxy=nullms net=false api=false")));
  EXPECT_FALSE(log.text().contains(kPassword));
  // The password could also appear in its URL form, which the plain search above would miss if it
  // has characters that need escaping.
  EXPECT_FALSE(log.text().contains(QUrl::toPercentEncoding(kPassword)));
}

// The look-up succeeds and the connect then hangs until its limit, so dnsMs is set and connectMs
// is not. As with a slow look-up, the time-out shows in the flag and not in the error.
TEST_F(BackendProberTest, AConnectThatNeverCompletesTimesOut) {
  test_panel::ConnectBlackhole blackhole;
  const auto h = probe({"x", blackhole.baseUrl(), std::nullopt, 0});
  EXPECT_TRUE(h.timedOut);
  EXPECT_FALSE(h.reachable);
  EXPECT_TRUE(h.dnsMs.has_value());
  EXPECT_EQ(h.connectMs, std::nullopt);
  EXPECT_EQ(h.error, std::nullopt);
}

TEST_F(BackendProberTest, AnAnswerAfterTheLimitIsATimeOut) {
  TestBackend slow;
  slow.answerApi(test_panel::PanelFault::delayed(3s));
  // Lowers the third limit from 1500 to 300 ms, so that the answer delayed by 3 s is given up
  // sooner. That limit covers the API request.
  prober = std::make_unique<BackendProber>(std::make_unique<ScriptedResolver>(),
                                           BackendProbeLimits{300ms, 300ms, 300ms}, clock);
  const auto h = probe(slow.endpoint("s"));
  EXPECT_TRUE(h.timedOut);
  // Although the connection was made, a time-out while waiting for the answer leaves the backend
  // unreachable. Unlike the earlier time-outs, this one also has an error text.
  EXPECT_FALSE(h.reachable);
  EXPECT_TRUE(h.connectMs.has_value());
  EXPECT_EQ(h.apiRttMs, std::nullopt);
  ASSERT_TRUE(h.error);
  EXPECT_TRUE(h.error->starts_with("HTTP receive timeout")) << *h.error;
  slow.panel.releaseHangs();
}

TEST_F(BackendProberTest, ProbesOneAfterTheOtherInOrder) {
  TestBackend backend;
  // Holds each answer for 150 ms, so that probes running at the same time would overlap and raise
  // maxConcurrent() above 1. It stays well under the 1500 ms limit.
  backend.answerApi(test_panel::PanelFault::delayed(150ms));
  EXPECT_TRUE(blockingWait(prober->probeAll({}, kPassword, kUserAgent, kUser)).empty());
  const auto results =
      blockingWait(prober->probeAll({backend.endpoint("one"),
                                     {"two", backend.host("") + "/", std::nullopt, 0},
                                     backend.endpoint("three")},
                                    kPassword, kUserAgent, kUser));
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0].endpoint.id, "one");
  EXPECT_EQ(results[1].endpoint.id, "two");
  EXPECT_EQ(results[2].endpoint.id, "three");
  // The failure of the second endpoint must not stop the run: the third is still probed.
  EXPECT_TRUE(results[0].apiValid && results[2].apiValid);
  // A bare host means https: the connection opens, the TLS handshake with a plain server fails.
  EXPECT_TRUE(results[1].reachable);
  EXPECT_FALSE(results[1].apiValid);
  EXPECT_EQ(results[1].tlsMs, std::nullopt);
  EXPECT_EQ(backend.panel.maxConcurrent("/player_api.php"), 1);
}

TEST_F(BackendProberTest, TheSystemResolverFindsTheLoopbackHost) {
  TestBackend backend;
  // With no resolver given, the prober uses the system's own look-up, here for the name localhost.
  prober = std::make_unique<BackendProber>(nullptr, BackendProbeLimits{}, clock);
  const auto h =
      probe({"local", "http://localhost:" + std::to_string(backend.panel.port()), std::nullopt, 0});
  EXPECT_TRUE(h.dnsMs.has_value());
  EXPECT_TRUE(h.apiValid) << h.error.value_or("");
}

TEST(BackendProberRules, PortAndTlsComeFromTheAddress) {
  struct Case {
    const char* host;
    ProbeTarget target;
  };
  const Case cases[] = {
      {"https://edge.tv", {"edge.tv", "https", 443, true}},
      {"edge.tv", {"edge.tv", "https", 443, true}},
      {"http://edge.tv", {"edge.tv", "http", 80, false}},
      {"http://edge.tv:443", {"edge.tv", "http", 443, true}},
      {"http://edge.tv:8080/", {"edge.tv", "http", 8080, false}},
      {"https://edge.tv:8443", {"edge.tv", "https", 8443, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    EXPECT_EQ(BackendProber::targetOf({"x", c.host, std::nullopt, 0}), c.target);
  }
}

TEST(BackendProberRules, AcceptsOnlyTheAuthFormsPanelsUse) {
  struct Case {
    const char* body;
    bool ok;
  };
  // Accepted are the number 1, the text "1" and the text "true" in whatever case. Text is not
  // trimmed, so " 1" fails. The value must sit in a user_info object at the top level, and a body
  // that is not JSON, or is empty, yields false instead of an exception.
  const Case cases[] = {
      {R"({"user_info":{"auth":1}})", true},
      {R"({"user_info":{"auth":"1"}})", true},
      {R"({"user_info":{"auth":"tRuE"}})", true},
      {R"({"user_info":{"auth":0}})", false},
      {R"({"user_info":{"auth":"0"}})", false},
      {R"({"user_info":{"auth":"yes"}})", false},
      {R"({"user_info":{"auth":true}})", false},
      {R"({"user_info":{"auth":" 1"}})", false},
      {R"({"user_info":"auth"})", false},
      {R"({"auth":1})", false},
      {"<html>401</html>", false},
      {"", false},
      {R"([{"user_info":{"auth":1}}])", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(BackendProber::isAuthOk(c.body), c.ok);
  }
}

}  // namespace
