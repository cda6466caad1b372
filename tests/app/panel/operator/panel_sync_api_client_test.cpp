/*
 * Checks how PanelSyncApiClient pushes and pulls user data and fetches the route catalogue, above
 * all which failures move on to the next address and which end the call. The fixture offers two
 * addresses; a test puts faults on them and then counts requests. Transport and status failures
 * come out as HttpError, the panel's own refusals and a missing key as PanelSyncApiException.
 * Faults without a count stay until they are cleared, so the order of steps within a test matters.
 */
#include <chrono>

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "connect_blackhole.h"
#include "operator_test_util.h"
#include "panel/operator/panel_sync_api_exception.h"
#include "support/coro/blocking_wait.h"
#include "support/http/http_error.h"
#include "support/log_capture.h"

using namespace tarvio;
using namespace tarvio::panel;
using namespace std::chrono_literals;
using panel::test::failureOf;
using panel::test::kAppKey;
using panel::test::quickTimeouts;
using panel::test::settingsFor;
using support::blockingWait;
using support::http::HttpError;
using support::http::HttpErrorKind;
using test_panel::OperatorPanel;
using test_panel::PanelFault;

namespace {

class PanelSyncApiClientTest : public ::testing::Test {
 protected:
  void SetUp() override { panel.start(); }

  // Takes the time-outs as an argument, so tests that measure waiting can shorten just the one
  // they need.
  PanelSyncApiClient client(std::vector<std::string> bases, PanelSyncTimeouts t = quickTimeouts()) {
    return PanelSyncApiClient(PanelSyncConfig(settingsFor(std::move(bases))), t);
  }
  std::size_t pushes(int address) {
    return panel.address(address).requests(OperatorPanel::kPushPath).size();
  }
  // For pushes that should succeed: it waits and returns the answer. Tests that expect an error
  // hand the task to failureOf instead.
  UserSyncPushResponse push(PanelSyncApiClient& c, std::string token = "device-token") {
    return blockingWait(
        c.pushUserSync(4, token, "dev-1", R"({"favorites":{"updated_at":5,"data":[]}})"));
  }

  OperatorPanel panel{kAppKey, 2};
};

}  // namespace

TEST_F(PanelSyncApiClientTest, PushFailsOverFrom503AndSendsItsHeadersEverywhere) {
  auto c = client(panel.baseUrls());
  // Used up by the first push, so the second one finds this address working.
  panel.address(0).setFault(OperatorPanel::kPushPath, PanelFault{.status = 503, .times = 1});
  // The revision is sent as the text "17" and must be read as the number 17.
  panel.address(1).setFault(
      OperatorPanel::kPushPath,
      OperatorPanel::json(
          200, R"({"success":true,"data":{"server_rev":"17","merged":["favorites"]}})", 1));

  const auto first = push(c);
  EXPECT_EQ(first.serverRev, 17);
  EXPECT_EQ(first.merged, std::vector<std::string>{"favorites"});
  // The first address answers again once its fault is spent: 503 then 200.
  const auto second = push(c);
  // Faults answered both requests of the first push, so this is the first push the panel handles
  // itself, and it gives revision 1.
  EXPECT_EQ(second.serverRev, 1);
  EXPECT_EQ(pushes(0), 2u);
  EXPECT_EQ(pushes(1), 1u);

  for (int a = 0; a < 2; ++a) {
    // Covers every recorded request, the one answered with 503 included.
    for (const auto& r : panel.address(a).requests()) {
      SCOPED_TRACE(r.path);
      EXPECT_EQ(r.header("X-App-Key"), kAppKey);
      EXPECT_EQ(r.header("Content-Type"), "application/json");
      EXPECT_EQ(r.header("Accept"), "application/json");
    }
  }
  // Compares the exact text: the sections go in as a JSON object, not as a quoted string, and the
  // fields keep this order.
  EXPECT_EQ(panel.address(0).requests().back().body,
            R"({"device_uuid":"dev-1","device_token":"device-token","client_rev":4,)"
            R"("sections":{"favorites":{"updated_at":5,"data":[]}}})");
}

TEST_F(PanelSyncApiClientTest, ARedirectedPushIsAnErrorAndSendsNothingOnward) {
  // Only one address is configured, so a request at the other could come only from following the
  // redirect.
  auto c = client({panel.baseUrls()[0]});
  // Status 307 keeps the method and body, so following it would pass the device token on to the
  // other address.
  panel.address(0).setRedirect(OperatorPanel::kPushPath,
                               panel.baseUrls()[1] + OperatorPanel::kPushPath, 307);
  const auto e = failureOf<HttpError>(c.pushUserSync(4, "device-token", "dev-1", "{}"));
  EXPECT_EQ(e.kind(), HttpErrorKind::badResponse);
  EXPECT_EQ(e.statusCode(), 307);
  EXPECT_EQ(e.message(), "Redirect not followed");
  EXPECT_EQ(pushes(1), 0u);
}

TEST_F(PanelSyncApiClientTest, A401WithTheEnvelopeEndsTheCallWithItsMessageAndCode) {
  auto c = client(panel.baseUrls());
  const auto e = failureOf<PanelSyncApiException>(c.pushUserSync(1, "stolen-token", "dev-1", "{}"));
  EXPECT_EQ(e.message(), "Device token rejected");
  // The panel's code is kept as text.
  EXPECT_EQ(e.code(), "4011");
  EXPECT_EQ(pushes(0), 1u);
  EXPECT_EQ(pushes(1), 0u);  // the body carries "success": no other address helps

  // With a null message the client uses its own text for the call, and without a code the field
  // stays empty.
  panel.address(0).setFault(OperatorPanel::kPullPath,
                            OperatorPanel::json(401, R"({"success":false,"message":null})"));
  const auto pull = failureOf<PanelSyncApiException>(c.pullUserSync("device-token", "dev-1", 0));
  EXPECT_EQ(pull.message(), "User sync pull failed");
  EXPECT_EQ(pull.code(), std::nullopt);
}

TEST_F(PanelSyncApiClientTest, A401WithoutTheEnvelopeMovesOn) {
  // The same status without the panel's envelope does not count as the panel's verdict, so the
  // next address gets its chance.
  panel.address(0).setFault(OperatorPanel::kPushPath, OperatorPanel::refusedPlain());
  auto both = client(panel.baseUrls());
  EXPECT_EQ(push(both).serverRev, 1);
  EXPECT_EQ(pushes(1), 1u);

  // With no address left, the plain 401 is reported as the HttpError it was.
  auto single = client({panel.baseUrls()[0]});
  const auto e = failureOf<HttpError>(single.pushUserSync(1, "device-token", "dev-1", "{}"));
  EXPECT_EQ(e.kind(), HttpErrorKind::badResponse);
  EXPECT_EQ(e.statusCode(), 401);
}

TEST_F(PanelSyncApiClientTest, AConnectTimeOutIsRetriedOnceThenTheNextAddressServes) {
  // Connecting here gets no answer at all, so each attempt ends by the connect time-out.
  test_panel::ConnectBlackhole blackhole;
  auto t = quickTimeouts();
  t.connect = 400ms;
  t.retryDelay = 400ms;
  auto c = client({blackhole.baseUrl(), panel.baseUrls()[1]}, t);
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(push(c).serverRev, 1);
  // Two connect time-outs on the first address with the retry delay between them: 1200 ms (Qt
  // timers may fire up to 5 % early). One time-out alone would take 400 ms, two without the
  // delay 800 ms.
  EXPECT_GE(clock.elapsed(), 1100);
  EXPECT_EQ(pushes(1), 1u);
}

TEST_F(PanelSyncApiClientTest, AReceiveTimeOutIsRetriedOnceOnTheSameAddress) {
  auto t = quickTimeouts();
  t.receive = 300ms;
  auto c = client(panel.baseUrls(), t);
  // The late answer would say revision 99; the retry gets the panel's own answer.
  auto late = OperatorPanel::json(200, R"({"success":true,"data":{"server_rev":99}})", 1);
  // The client gives up after 300 ms, so this answer comes 600 ms too late.
  late.delay = 900ms;
  panel.address(0).setFault(OperatorPanel::kPushPath, late);
  EXPECT_EQ(push(c).serverRev, 1);
  EXPECT_EQ(pushes(0), 2u);
  EXPECT_EQ(pushes(1), 0u);

  // A second receive time-out ends the call: the next address is not tried.
  late.times = -1;
  panel.address(0).setFault(OperatorPanel::kPushPath, late);
  const auto e = failureOf<HttpError>(c.pushUserSync(1, "device-token", "dev-1", "{}"));
  // By now the request has been sent and the server may have acted on it, unlike after a failed
  // connect.
  EXPECT_EQ(e.kind(), HttpErrorKind::receiveTimeout);
  // The count runs on through the test: two requests from the first push and two from this one.
  EXPECT_EQ(pushes(0), 4u);
  EXPECT_EQ(pushes(1), 0u);
}

TEST_F(PanelSyncApiClientTest, AServerErrorEndsTheCallAndNoAddressLeftGivesTheLastError) {
  auto c = client(panel.baseUrls());
  // The second address works, yet a 500 ends the call without asking it.
  panel.address(0).setFault(OperatorPanel::kPushPath, PanelFault{.status = 500});
  EXPECT_EQ(failureOf<HttpError>(c.pushUserSync(1, "device-token", "d", "{}")).statusCode(), 500);
  EXPECT_EQ(pushes(1), 0u);

  // Takes away the lasting 500 before the next case.
  panel.address(0).clearFaults();
  panel.address(0).setFault(OperatorPanel::kPushPath, PanelFault{.status = 502});
  panel.address(1).setFault(OperatorPanel::kPushPath, PanelFault{.status = 404});
  // The 502 moves on, and the error given is that of the last address asked, not the first.
  EXPECT_EQ(failureOf<HttpError>(c.pushUserSync(1, "device-token", "d", "{}")).statusCode(), 404);
}

TEST_F(PanelSyncApiClientTest, PullReadsSectionsAndSkipsOtherShapes) {
  auto c = client(panel.baseUrls());
  // Gives the panel a favorites section at revision 1, which the pulls below read.
  push(c);
  const auto pulled = blockingWait(c.pullUserSync("device-token", "dev-1", 0));
  EXPECT_EQ(pulled.serverRev, 1);
  ASSERT_EQ(pulled.sections.count("favorites"), 1u);
  EXPECT_EQ(pulled.sections.at("favorites").updatedAt, 5);
  // Asking for changes since revision 1, the current one, gives no sections.
  EXPECT_TRUE(blockingWait(c.pullUserSync("device-token", "dev-1", 1)).sections.empty());
  const auto request = panel.address(0).requests(OperatorPanel::kPullPath).back();
  EXPECT_EQ(request.body, R"({"device_uuid":"dev-1","device_token":"device-token","since_rev":1})");

  // Section "a" has its time as text and a bare number among its items; "b" is a list and "c" is
  // null.
  panel.address(0).setFault(
      OperatorPanel::kPullPath,
      OperatorPanel::json(
          200,
          R"({"success":true,"data":{"server_rev":9,"sections":{)"
          R"("a":{"updated_at":"3","data":[{"id":1},7,{"id":2}]},"b":[1],"c":null}}})",
          1));
  const auto shaped = blockingWait(c.pullUserSync("device-token", "dev-1", 0));
  EXPECT_EQ(shaped.serverRev, 9);
  ASSERT_EQ(shaped.sections.size(), 1u);
  // The "3" is read as 3, the bare 7 is dropped and the two objects stay as JSON text. Sections
  // that are no objects are left out entirely.
  EXPECT_EQ(shaped.sections.at("a"), (UserSyncSectionPayload{3, {R"({"id":1})", R"({"id":2})"}}));

  // A success without data is an empty answer, not an error.
  panel.address(0).setFault(OperatorPanel::kPullPath,
                            OperatorPanel::json(200, R"({"success":true})", 1));
  EXPECT_EQ(blockingWait(c.pullUserSync("device-token", "dev-1", 0)), UserSyncPullResponse{});
}

TEST_F(PanelSyncApiClientTest, RoutesWithAnEntityTagAndNotModified) {
  // The three entries give their address in different ways: with a scheme, without one, and with
  // ftp, which is dropped.
  panel.setRoutes(5, "2024-03-01 10:00:00",
                  R"([{"id":"edge1","host":"http://edge1.example:8080","label":"Edge 1"},)"
                  R"({"id":"edge2","url":"edge2.example","priority":2},)"
                  R"({"id":"files","host":"ftp://files.example"}])");
  auto c = client(panel.baseUrls());
  // The tag names the current version 5, so nothing has changed. nullopt says so and differs from
  // a catalogue without routes.
  EXPECT_EQ(blockingWait(c.fetchIptvRoutes("W/\"5\"")), std::nullopt);
  EXPECT_EQ(panel.address(0).requests(OperatorPanel::kRoutesPath).back().header("If-None-Match"),
            "W/\"5\"");

  const auto routes = blockingWait(c.fetchIptvRoutes(""));
  const auto sent = panel.address(0).requests(OperatorPanel::kRoutesPath).back();
  // Searches the raw headers, because an empty tag must leave the header out and not send it with
  // an empty value.
  EXPECT_FALSE(std::any_of(sent.headers.begin(), sent.headers.end(),
                           [](const auto& h) { return h.first == "If-None-Match"; }));
  EXPECT_EQ(sent.header("X-App-Key"), kAppKey);
  ASSERT_TRUE(routes);
  EXPECT_EQ(routes->routesVersion, 5);
  EXPECT_EQ(routes->updatedAt, "2024-03-01 10:00:00");
  ASSERT_EQ(routes->routes.size(), 2u);
  // An address without a scheme gets https.
  EXPECT_EQ(routes->routes[1].baseUrl(), "https://edge2.example");
  // A tag for the older version 4 brings the full catalogue again.
  EXPECT_TRUE(blockingWait(c.fetchIptvRoutes("W/\"4\"")));
  EXPECT_EQ(panel.address(1).requests().size(), 0u);  // only the first address is asked
}

TEST_F(PanelSyncApiClientTest, RouteVersionsAndBadPayloads) {
  auto c = client(panel.baseUrls());
  struct Case {
    const char* name;
    const char* body;
    std::int64_t version;
  };
  // A version given as text is read as a number, while null or a word gives 0. The last two
  // answers have no routes list and are accepted all the same.
  const Case cases[] = {
      {"text", R"({"success":true,"data":{"routes_version":"12","routes":[]}})", 12},
      {"null", R"({"success":true,"data":{"routes_version":null}})", 0},
      {"no number", R"({"success":true,"data":{"routes_version":"twelve"}})", 0},
  };
  for (const auto& c2 : cases) {
    SCOPED_TRACE(c2.name);
    // Lasts for one request, so each round gets its own body.
    panel.address(0).setFault(OperatorPanel::kRoutesPath, OperatorPanel::json(200, c2.body, 1));
    const auto routes = blockingWait(c.fetchIptvRoutes());
    ASSERT_TRUE(routes);
    EXPECT_EQ(routes->routesVersion, c2.version);
    EXPECT_FALSE(routes->updatedAt);
  }
  // Missing fields are accepted above, but data that is a list and not an object is refused.
  panel.address(0).setFault(OperatorPanel::kRoutesPath,
                            OperatorPanel::json(200, R"({"success":true,"data":[]})", 1));
  EXPECT_EQ(failureOf<PanelSyncApiException>(c.fetchIptvRoutes()).message(),
            "Invalid route catalog payload");
  panel.address(0).setFault(OperatorPanel::kRoutesPath,
                            OperatorPanel::json(403, R"({"success":false,"message":"Banned"})", 1));
  EXPECT_EQ(failureOf<PanelSyncApiException>(c.fetchIptvRoutes()).message(), "Banned");
  // A push would move on after a 503; this call reports it at once and leaves the second address
  // alone.
  panel.address(0).setFault(OperatorPanel::kRoutesPath, PanelFault{.status = 503, .times = 1});
  EXPECT_EQ(failureOf<HttpError>(c.fetchIptvRoutes()).statusCode(), 503);
  EXPECT_EQ(panel.address(1).requests().size(), 0u);
}

TEST_F(PanelSyncApiClientTest, WithoutAKeyNothingIsSentAndTheKeyIsNeverLogged) {
  data::OperatorSettings unset = settingsFor(panel.baseUrls());
  unset.appKey.clear();
  PanelSyncApiClient idle{PanelSyncConfig(unset), quickTimeouts()};
  EXPECT_FALSE(idle.isConfigured());
  // A missing key is an error with a code here, so the caller can tell it from an empty answer.
  EXPECT_EQ(failureOf<PanelSyncApiException>(idle.pullUserSync("t", "d", 0)).code(),
            "not_configured");
  EXPECT_EQ(failureOf<PanelSyncApiException>(idle.fetchIptvRoutes()).code(), "not_configured");
  EXPECT_TRUE(panel.address(0).requests().empty());

  // In place before the client is made, so nothing it logs is missed.
  tarvio::test::LogCapture log;
  auto c = client(panel.baseUrls());
  panel.address(0).setFault(OperatorPanel::kPushPath, PanelFault{.status = 503});
  panel.address(1).setFault(OperatorPanel::kPushPath, PanelFault{.status = 504});
  // The error itself does not matter. The call is made to run the fail-over over two bad
  // addresses, and the one below to run a refusal by the panel, while the log is captured.
  failureOf<HttpError>(c.pushUserSync(1, "device-token", "d", "{}"));
  panel.address(0).clearFaults();
  failureOf<PanelSyncApiException>(c.pushUserSync(1, "bad", "d", "{}"));
  EXPECT_FALSE(log.text().contains(kAppKey));
}

TEST(PanelSyncApiClient, WhichFailuresMoveOn) {
  using support::http::HttpRequest;
  using support::http::HttpResponse;
  // Builds the error without throwing it. A response is attached only for a status above 0, so the
  // time-outs and connection errors carry none, as when no answer came.
  const auto error = [](HttpErrorKind kind, int status = 0, QString message = {}) {
    std::optional<HttpResponse> response;
    if (status > 0) {
      response.emplace();
      response->status = status;
    }
    return std::make_exception_ptr(HttpError(kind, HttpRequest{}, response, {}, message));
  };
  struct Case {
    const char* name;
    std::exception_ptr error;
    bool next;
  };
  // Failures to connect move on, and so does a 503; a time-out after connecting, a 500 or a cancel
  // does not. The message counts too: a cancelled request normally ends the call, but one whose
  // text names a connection reset moves on. An exception that is no HttpError moves on as well.
  const Case cases[] = {
      {"connection error", error(HttpErrorKind::connectionError), true},
      {"unknown", error(HttpErrorKind::unknown), true},
      {"connect time-out", error(HttpErrorKind::connectionTimeout), true},
      {"certificate", error(HttpErrorKind::badCertificate), true},
      {"receive time-out", error(HttpErrorKind::receiveTimeout), false},
      {"send time-out", error(HttpErrorKind::sendTimeout), false},
      {"503", error(HttpErrorKind::badResponse, 503), true},
      {"500", error(HttpErrorKind::badResponse, 500), false},
      {"cancelled", error(HttpErrorKind::cancelled), false},
      {"text names a reset", error(HttpErrorKind::cancelled, 0, "Connection reset by peer"), true},
      {"not an HTTP error", std::make_exception_ptr(std::runtime_error("x")), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PanelSyncApiClient::shouldTryNextEndpoint(c.error), c.next);
  }
}

TEST(PanelSyncConfig, AddressesPerBaseInOrder) {
  // Both trailing slashes of the first base are removed, so exactly one stands before v1. The
  // results keep the order of the bases, which is the order of the attempts.
  const PanelSyncConfig config(
      data::OperatorSettings{.panelSyncHosts = {"https://sync.example//", "http://b.example"}});
  EXPECT_EQ(config.userSyncPushUrls(),
            (std::vector<std::string>{"https://sync.example/v1/user_sync_push.php",
                                      "http://b.example/v1/user_sync_push.php"}));
  EXPECT_EQ(config.userSyncPullUrls().front(), "https://sync.example/v1/user_sync_pull.php");
  EXPECT_EQ(config.iptvRoutesUrls().front(), "https://sync.example/v1/iptv_routes.php");
  EXPECT_FALSE(config.isConfigured());  // no key
}
