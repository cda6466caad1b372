/*
 * Drives the HTTP client against a real local panel server and checks both ends of each exchange:
 * the answer or error that the caller gets, and the requests that the panel recorded. A fixture
 * starts one panel per test with a known account; a test first gives paths their faults, redirects
 * or routes, then sends through its own client and blocks until the outcome. Expected failures go
 * through `failure()`, which turns a thrown error into a value. The panel's record grows across
 * requests, so tests that count them clear it first or start fresh. The redirect rules are also
 * checked alone, without a server.
 */
#include "support/http/http_client.h"

#include <chrono>
#include <memory>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTimer>

#include "connect_blackhole.h"
#include "support/coro/blocking_wait.h"
#include "support/errors/socket_error.h"
#include "support/http/http_body_stream.h"
#include "support/http/redirect_policy.h"
#include "test_panel.h"
#include "xmltv_fixture.h"

using namespace tarvio;
using namespace std::chrono_literals;
using support::http::BodyMode;
using support::http::CancelToken;
using support::http::HttpClient;
using support::http::HttpClientOptions;
using support::http::HttpError;
using support::http::HttpErrorKind;
using support::http::HttpRequest;
using support::http::HttpResponse;
using support::http::RequestOptions;
using test_panel::PanelFault;
using test_panel::TestPanel;

namespace {

// The account's password doubles as a marker: it is put into paths and queries so that a test can
// search error texts for it.
constexpr const char* kSecret = "s3cr3t-pw";

class HttpClientTest : public ::testing::Test {
 protected:
  // The account is added before the server starts. googletest builds a new fixture for each test,
  // so faults, routes and recorded requests do not carry over.
  void SetUp() override {
    panel.addAccount({.username = "user", .password = kSecret});
    panel.start();
  }

  QUrl url(const std::string& path) const {
    return QUrl(QString::fromStdString(panel.baseUrl() + path));
  }
  // The address holds the password in its path, as the panel's media addresses do. A test that
  // recomputes the body must build the same path, since the body depends on it.
  QUrl movieUrl() const { return url(std::string("/movie/user/") + kSecret + "/20001.mkv"); }

  // Sends the request, waits, and returns the `HttpError` it ended with. Another exception type is
  // not caught and fails the test by itself. When the request succeeds, the failure is recorded
  // and a placeholder error is returned, so the caller's checks still run and may add failures of
  // their own.
  static HttpError failure(HttpClient& client, HttpRequest request) {
    try {
      support::blockingWait(client.send(std::move(request)));
    } catch (const HttpError& e) {
      return e;
    }
    ADD_FAILURE() << "the request did not fail";
    return HttpError(HttpErrorKind::unknown, {});
  }

  // Two seconds each for connecting and receiving: a request that gets stuck ends in an error
  // instead of stalling the test run. Tests about time-outs set their own values.
  static HttpClientOptions quick() {
    HttpClientOptions options;
    options.connectTimeout = 2s;
    options.receiveTimeout = 2s;
    return options;
  }

  TestPanel panel;
};

// Headers are settled in three layers, the later one winning. User-Agent goes from "default-agent"
// to "request-own", then "first", then "chosen/1.0", so interceptors run in the order they were
// added. Accept has no interceptor and stops at the request's "text/plain".
TEST_F(HttpClientTest, DefaultHeadersThenInterceptorsInOrderHaveTheLastWord) {
  auto options = quick();
  options.defaultHeaders.set("Accept", "application/json");
  options.defaultHeaders.set("User-Agent", "default-agent");
  HttpClient client(options);
  client.addRequestInterceptor([](HttpRequest& r) { r.headers.set("User-Agent", "first"); });
  client.addRequestInterceptor([](HttpRequest& r) { r.headers.set("User-Agent", "chosen/1.0"); });

  auto request = HttpRequest::get(url("/player_api.php"));
  request.headers.set("User-Agent", "request-own");
  request.headers.set("Accept", "text/plain");  // a request's own header beats a default one
  const HttpResponse response = support::blockingWait(client.send(request));

  EXPECT_EQ(response.status, 200);
  EXPECT_TRUE(response.declaresJson());
  // The server's own record is what proves the result; the last entry is the request just sent.
  const auto seen = panel.requests("/player_api.php").back();
  EXPECT_EQ(seen.header("User-Agent"), "chosen/1.0");
  EXPECT_EQ(seen.header("Accept"), "text/plain");
}

// The client keeps its connection open for reuse; the panel still stops at once (it closes
// every connection after its answer instead of waiting out a keep-alive time-out).
TEST_F(HttpClientTest, ThePanelStopsAtOnceWhileAClientKeepsItsConnection) {
  HttpClient client(quick());
  // Both requests finish before the clock starts, so the time measured below is that of stopping
  // alone.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(support::blockingWait(client.get(url("/player_api.php"))).status, 200);
  }
  QElapsedTimer stopwatch;
  stopwatch.start();
  panel.stop();
  EXPECT_LT(stopwatch.elapsed(), 500);
}

TEST_F(HttpClientTest, StatusOutsideTheAcceptedRangeIsABadResponseWithItsBody) {
  panel.setFault("/player_api.php", PanelFault::answer("text/plain", "gone"));
  panel.setFault("/missing", PanelFault::withStatus(404));
  HttpClient client(quick());
  const HttpError error = failure(client, HttpRequest::get(url("/missing")));
  EXPECT_EQ(error.kind(), HttpErrorKind::badResponse);
  EXPECT_EQ(error.statusCode(), 404);
  // Must hold before the next line reads through the response. The error carries the whole answer,
  // so callers can still use the body of a refused status.
  ASSERT_TRUE(error.response());
  EXPECT_EQ(error.response()->body, "status 404");

  // The same answer counts when the request accepts it.
  RequestOptions accept404;
  // The request's own rule replaces the accepted range: 404 is below 500, so the same answer is
  // now returned instead of thrown.
  accept404.acceptStatus = [](int status) { return status < 500; };
  EXPECT_EQ(support::blockingWait(client.get(url("/missing"), accept404)).status, 404);
}

TEST_F(HttpClientTest, ErrorInterceptorsMayReplaceTheError) {
  panel.setFault("/rejected", PanelFault::withStatus(461));
  HttpClient client(quick());
  client.addErrorInterceptor([](const HttpError& e) -> std::optional<HttpError> {
    // An empty result leaves the error as it was; the 403 further down takes this way, the 461 the
    // other.
    if (e.statusCode() != 461) return std::nullopt;
    // The new error is given the request and response of the old one, and the runtime error as its
    // inner cause, which `innerIs` finds by type.
    return HttpError(HttpErrorKind::badResponse, e.request(), e.response(),
                     std::make_exception_ptr(std::runtime_error("rejected")), "replaced");
  });
  const HttpError error = failure(client, HttpRequest::get(url("/rejected")));
  EXPECT_EQ(error.message(), "replaced");
  EXPECT_TRUE(error.innerIs<std::runtime_error>());
  panel.setFault("/forbidden", PanelFault::withStatus(403));
  const HttpError untouched = failure(client, HttpRequest::get(url("/forbidden")));
  // The message is still empty, so the interceptor that is registered on this client did not touch
  // this error.
  EXPECT_EQ(untouched.message(), "");
  EXPECT_EQ(untouched.statusCode(), 403);
}

TEST_F(HttpClientTest, TransportFailuresHaveTheirKindAndNeverNameTheAddress) {
  test_panel::ConnectBlackhole blackhole;
  panel.setFault("/hang", PanelFault::hanging());
  // The connect timer runs until the request is sent, a signal from Qt's network thread that a
  // loaded machine can hold back well past a short connect time-out; only the case that tests
  // that time-out uses a short one (a refusal, too, comes through that thread).
  HttpClientOptions shortConnect;
  // With 300 ms the blackhole case, where no connection comes about, ends quickly in a connect
  // time-out.
  shortConnect.connectTimeout = 300ms;
  shortConnect.receiveTimeout = 300ms;
  HttpClientOptions shortReceive = shortConnect;
  // The copy keeps the 300 ms receive time-out and only lengthens connecting. Otherwise the
  // hanging path could run out of connect time first and report the wrong kind.
  shortReceive.connectTimeout = 1500ms;
  HttpClient quickConnect(shortConnect);
  HttpClient quickReceive(shortReceive);

  struct Case {
    const char* name;
    QUrl url;
    HttpErrorKind kind;
    // A reference, so both clients have to be declared before the table and live as long as it.
    HttpClient& client;
  };
  const std::string secretPath = std::string("/live/user/") + kSecret + "/1.ts";
  // The password is in the path of the first two addresses and in the query of the third, so an
  // error text that leaked either part would be noticed.
  const Case cases[] = {
      {"refused",
       QUrl(QString("http://127.0.0.1:%1%2").arg(TestPanel::unusedPort()).arg(secretPath.c_str())),
       HttpErrorKind::connectionError, quickReceive},
      {"no connection", QUrl(QString::fromStdString(blackhole.baseUrl() + secretPath)),
       HttpErrorKind::connectionTimeout, quickConnect},
      {"no answer", url("/hang?password=" + std::string(kSecret)), HttpErrorKind::receiveTimeout,
       quickReceive},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QElapsedTimer timer;
    timer.start();
    const HttpError error = failure(c.client, HttpRequest::get(c.url));
    EXPECT_EQ(error.kind(), c.kind);
    // The longest path through the time-outs is 1500 ms to connect plus 300 ms to receive, 1800 ms
    // together, which stays below this limit.
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_EQ(std::string(error.what()).find(kSecret), std::string::npos) << error.what();
    EXPECT_FALSE(error.message().contains(kSecret));
    // A refused connection keeps its low-level cause as the inner error, and has no status because
    // no answer ever came.
    if (c.kind == HttpErrorKind::connectionError) {
      EXPECT_TRUE(error.innerIs<support::SocketError>());
      EXPECT_FALSE(error.statusCode());
    }
  }
  // Ends the answers that are still held back before the fixture takes the panel down.
  panel.releaseHangs();
}

TEST_F(HttpClientTest, TheReceiveTimeOutIsPerRequestAndSeparateFromConnect) {
  // The connect timer runs until the request is sent, which a loaded machine can hold back for
  // hundreds of milliseconds: the connect time-out leaves room for that and stays well under
  // the answer's delay.
  panel.setFault("/slow", PanelFault::delayed(2500ms));
  HttpClientOptions options;
  // The delay of 2500 ms lies between the two limits, 1 s and 5 s. If the connect timer kept
  // running after the request was sent, the first call would fail at 1 s.
  options.connectTimeout = 1s;  // a connect time-out shorter than the delay does not fire
  options.receiveTimeout = 5s;
  HttpClient client(options);
  RequestOptions any;
  // The path has no route, so the late answer is a 404. Accepting any status makes it a normal
  // return and leaves a time-out as the failure to look for.
  any.acceptStatus = [](int) { return true; };
  EXPECT_EQ(support::blockingWait(client.get(url("/slow"), any)).status,
            404);  // answered: not found
  RequestOptions shortWait;
  // Overrides the client's 5 s for this request alone: 300 ms pass long before the answer at 2500
  // ms.
  shortWait.receiveTimeout = 300ms;
  shortWait.acceptStatus = [](int) { return true; };
  EXPECT_EQ(failure(client, HttpRequest::get(url("/slow"), shortWait)).kind(),
            HttpErrorKind::receiveTimeout);
}

TEST_F(HttpClientTest, CancelStopsAWaitingRequestWithTheReason) {
  panel.setFault("/hang", PanelFault::hanging());
  HttpClient client(quick());
  auto token = CancelToken::create();
  RequestOptions options;
  options.cancelToken = token;
  // The timer is set before the wait and fires on this thread while `failure()` blocks, so the
  // blocking wait has to keep the event loop running. At 100 ms it comes well ahead of the 2 s
  // time-outs, which would give another kind. The lambda holds its own copy of the token handle.
  QTimer::singleShot(100ms, [token] { token->cancel("superseded"); });
  const HttpError error = failure(client, HttpRequest::get(url("/hang"), options));
  EXPECT_EQ(error.kind(), HttpErrorKind::cancelled);
  EXPECT_EQ(error.message(), "superseded");

  // A token cancelled before the request sends nothing.
  panel.clearRequests();
  // These options still hold the token from above, and a cancelled token stays cancelled. The path
  // would answer normally, so only the token can cause this failure.
  const HttpError early = failure(client, HttpRequest::get(url("/player_api.php"), options));
  EXPECT_EQ(early.kind(), HttpErrorKind::cancelled);
  EXPECT_TRUE(panel.requests().empty());
  panel.releaseHangs();
}

TEST_F(HttpClientTest, RedirectsAreFollowedUpToTheLimit) {
  // The returned list holds the paths of the chain in order: entry 1 is the first hop's target and
  // the last entry is the page finally reached. Absolute-path form makes each Location equal such
  // an entry, which the last check relies on.
  const auto three =
      panel.addRedirectChain("/three", 3, 302, test_panel::RedirectForm::absolutePath);
  const auto six = panel.addRedirectChain("/six", 6, 301);
  HttpClient client(quick());  // follows at most 5

  const auto followed = support::blockingWait(client.get(url("/three")));
  EXPECT_EQ(followed.status, 200);
  EXPECT_EQ(followed.url.path().toStdString(), three.back());
  // Three redirects and the final page make four requests. The count is taken before the other
  // chain is requested, which would add to it.
  EXPECT_EQ(panel.requests().size(), 4u);

  // The sixth redirect goes past the limit of five, so the redirect answer itself becomes the
  // error, with its status 301 and the reason in the text.
  const HttpError tooMany = failure(client, HttpRequest::get(url("/six")));
  EXPECT_EQ(tooMany.kind(), HttpErrorKind::badResponse);
  EXPECT_EQ(tooMany.statusCode(), 301);
  EXPECT_STREQ(tooMany.what(), "HTTP bad response (status 301): Too many redirects");

  RequestOptions manual;
  manual.followRedirects = false;
  // With following switched off, the 302 is the final answer; it is below 400, so it is returned
  // and its Location can be read.
  manual.acceptStatus = [](int status) { return status < 400; };
  const auto first = support::blockingWait(client.get(url("/three"), manual));
  EXPECT_EQ(first.status, 302);
  EXPECT_EQ(first.headers.value("Location"), QByteArray::fromStdString(three[1]));
}

TEST_F(HttpClientTest, AHopToAnotherOriginCarriesNoSecret) {
  // A second panel on the same host but another port. The port is part of an origin, so a hop
  // there counts as leaving.
  TestPanel other;
  other.start();
  other.addRoute("GET", "/landing", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("landed", "text/plain");
  });
  panel.addRoute("GET", "/landing", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("landed", "text/plain");
  });
  const std::string elsewhere = other.baseUrl() + "/landing";
  panel.setRedirect("/to-other", elsewhere, 307);
  // An address without a scheme takes that of the page it came from. It looks relative but still
  // names another host and port, so it must be treated like the full address.
  panel.setRedirect("/to-other-no-scheme",
                    "//127.0.0.1:" + std::to_string(other.port()) + "/landing", 302);
  panel.setRedirect("/to-same", "/landing", 302);
  panel.setRedirect("/post-to-other", elsewhere, 307);
  HttpClient client(quick());
  // Two standard headers and two application headers carry secrets; "X-Plain" is the control that
  // must survive each hop, so dropping all headers would not pass.
  const auto withSecrets = [](HttpRequest request) {
    request.headers.set("Authorization", "Bearer s3cr3t");
    request.headers.set("Cookie", "session=s3cr3t");
    request.headers.set("X-App-Key", "amber-cloud-river");
    request.headers.set("X-Device-Token", "device-s3cr3t");
    request.headers.set("X-Plain", "kept");
    return request;
  };
  const char* secrets[] = {"Authorization", "Cookie", "X-App-Key", "X-Device-Token"};

  struct Case {
    const char* from;
    TestPanel* landsAt;
    bool keepsSecrets;
  };
  for (const Case& c :
       {Case{"/to-other", &other, false}, Case{"/to-other-no-scheme", &other, false},
        Case{"/to-same", &panel, true}}) {
    SCOPED_TRACE(c.from);
    // The landing panel serves more than one case. Clearing its record makes the single entry
    // found below belong to this case.
    c.landsAt->clearRequests();
    const std::string query = std::string("?username=user&password=") + kSecret;
    const auto response =
        support::blockingWait(client.send(withSecrets(HttpRequest::get(url(c.from + query)))));
    EXPECT_EQ(response.body, "landed");
    const auto seen = c.landsAt->requests("/landing");
    // Exactly one landing, checked before entry 0 is read.
    ASSERT_EQ(seen.size(), 1u);
    for (const char* name : secrets)
      EXPECT_EQ(seen[0].header(name).empty(), !c.keepsSecrets) << name;
    EXPECT_EQ(seen[0].header("X-Plain"), "kept");
    EXPECT_TRUE(seen[0].query.empty());  // the first address's query never travels on
  }

  // A request body is not sent to another origin: the 307 is the (refused) answer.
  other.clearRequests();
  // A 307 tells a client to repeat the method and body unchanged, so following it would hand the
  // token in the body to the other origin. Removing headers would not be enough here.
  HttpRequest post = withSecrets(HttpRequest::get(url("/post-to-other")));
  post.method = "POST";
  post.body = R"({"device_token":"device-s3cr3t"})";
  const HttpError refused = failure(client, post);
  EXPECT_EQ(refused.kind(), HttpErrorKind::badResponse);
  EXPECT_EQ(refused.statusCode(), 307);
  EXPECT_TRUE(other.requests().empty());
}

TEST_F(HttpClientTest, AnHttpsAnswerNeverRedirectsDownToHttp) {
  const test_panel::TlsIdentity identity;
  // Must come before the client connects, or the handshake with the self-made identity would fail
  // and neither redirect would be reached.
  identity.trustInThisProcess();
  TestPanel secure(identity);
  secure.start();
  secure.addRoute("GET", "/landing", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("landed", "text/plain");
  });
  secure.setRedirect("/up", "/landing", 302);
  secure.setRedirect("/down", panel.baseUrl() + "/player_api.php", 302);
  HttpClient client(quick());

  // The https to https hop comes first as the control: it shows that the certificate is accepted
  // and redirects work, so the refusal below is due to the change of scheme.
  EXPECT_EQ(
      support::blockingWait(client.get(QUrl(QString::fromStdString(secure.baseUrl() + "/up"))))
          .body,
      "landed");
  panel.clearRequests();
  auto down = HttpRequest::get(QUrl(QString::fromStdString(secure.baseUrl() + "/down")));
  down.headers.set("Authorization", "Bearer s3cr3t");
  const HttpError refused = failure(client, down);
  EXPECT_EQ(refused.kind(), HttpErrorKind::badResponse);
  EXPECT_EQ(refused.statusCode(), 302);
  EXPECT_EQ(refused.message(), "Redirect from https to http refused");
  // The plain server saw nothing at all, so the hop was refused before a connection carried the
  // request, not after.
  EXPECT_TRUE(panel.requests().empty());
}

TEST(RedirectPolicy, RefusesHopsThatLeaveHttpOrDropToPlainHttp) {
  using support::http::RedirectPolicy;
  struct Case {
    const char* from;
    const char* to;
    const char* refusal;  // nullptr: followed
  };
  // `QUrl` lowercases schemes and hosts, so the upper-case row must be refused like the first.
  // Going up to https or to another https host is allowed; crossing origins is a matter of
  // headers, not of refusal.
  const Case cases[] = {
      {"https://a.example/x", "http://a.example/y", "Redirect from https to http refused"},
      {"HTTPS://a.example/x", "HTTP://b.example/y", "Redirect from https to http refused"},
      {"http://a.example/x", "https://a.example/y", nullptr},
      {"https://a.example/x", "https://b.example:8443/y", nullptr},
      {"http://a.example/x", "file:///etc/passwd", "Redirect to a scheme other than http(s)"},
      {"http://a.example/x", "http:///nohost", "Redirect to an address without a host"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.to);
    const auto why = RedirectPolicy::refusal(QUrl(c.from), QUrl(c.to));
    if (c.refusal) {
      ASSERT_TRUE(why);
      EXPECT_EQ(why->toStdString(), c.refusal);
    } else {
      EXPECT_FALSE(why);
    }
  }
  // Same origin: the host differs only in case, and 80 is the default port of http. The two checks
  // after it change just the scheme or just the port, and each alone makes another origin.
  EXPECT_FALSE(
      RedirectPolicy::crossesOrigin(QUrl("http://A.example/x"), QUrl("http://a.example:80/y")));
  EXPECT_TRUE(
      RedirectPolicy::crossesOrigin(QUrl("http://a.example/x"), QUrl("https://a.example/x")));
  EXPECT_TRUE(
      RedirectPolicy::crossesOrigin(QUrl("http://a.example/x"), QUrl("http://a.example:81/x")));
}

TEST_F(HttpClientTest, RangedStreamedBodyArrivesInChunks) {
  HttpClient client(quick());
  auto request = HttpRequest::get(movieUrl());
  request.options.bodyMode = BodyMode::streamed;
  // An open-ended range from byte 1000. The body has 65536 bytes, so the answer covers 1000 to
  // 65535, which is 64536 bytes.
  request.setRange(1000);
  const auto response = support::blockingWait(client.send(request));
  EXPECT_EQ(response.status, 206);
  EXPECT_EQ(response.headers.value("Content-Range"), "bytes 1000-65535/65536");
  ASSERT_TRUE(response.stream);
  // The expected length is that of the part being sent, not of the whole file.
  EXPECT_EQ(response.stream->expectedLength(), 64 * 1024 - 1000);
  QByteArray body;
  while (auto chunk = support::blockingWait(response.stream->next(4096))) body += *chunk;
  // The panel derives a body from its path, so the test can compute the full one and compare it
  // from byte 1000 on. Chunks lost, repeated or swapped would show here.
  const std::string whole =
      TestPanel::streamBody("/movie/user/" + std::string(kSecret) + "/20001.mkv");
  EXPECT_EQ(body.toStdString(), whole.substr(1000));
}

TEST_F(HttpClientTest, ACancelledStreamFailsItsNextRead) {
  // A body that trickles in slowly, so the transfer is still running when it is cancelled.
  panel.addRoute("GET", "/trickle", [](const httplib::Request&, httplib::Response& res) {
    // Ten bytes every 20 ms, and the provider never marks the body as done, so the stream cannot
    // reach a normal end before the cancel.
    res.set_chunked_content_provider("application/octet-stream",
                                     [](std::size_t, httplib::DataSink& sink) {
                                       std::this_thread::sleep_for(20ms);
                                       return sink.write("0123456789", 10);
                                     });
  });
  HttpClient client(quick());
  auto request = HttpRequest::get(url("/trickle"));
  request.options.bodyMode = BodyMode::streamed;
  const auto response = support::blockingWait(client.send(request));
  // One chunk is read first, so the cancel meets a transfer that has already delivered data.
  ASSERT_TRUE(support::blockingWait(response.stream->next()));
  response.stream->cancel("headers-only");
  try {
    // Chunks that had arrived before the cancel may still be handed out, so it reads on until a
    // read throws. An empty result would mean a normal end, which is the failure recorded below.
    while (support::blockingWait(response.stream->next())) {
    }
    ADD_FAILURE() << "the stream ended normally";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.kind(), HttpErrorKind::cancelled);
    EXPECT_EQ(e.message(), "headers-only");
  }
}

TEST_F(HttpClientTest, ABodyCutShortIsAnError) {
  // The answer begins normally and then breaks off. A caller must get an error and not a short
  // body that looks complete.
  panel.setFault(movieUrl().path().toStdString(), PanelFault::truncated());
  HttpClient client(quick());
  const HttpError error = failure(client, HttpRequest::get(movieUrl()));
  EXPECT_EQ(error.kind(), HttpErrorKind::connectionError);
}

// Inflated on a worker: a body of many pieces comes out whole and in order.
TEST_F(HttpClientTest, ACodedBodyIsInflatedWhileItArrivesAndMustBeWhole) {
  // Four mebibytes, large enough to arrive and be inflated in many pieces.
  const std::string plain = TestPanel::streamBody("/coded", 4 << 20);
  const std::string coded = test_panel::gzipBytes(plain);
  std::string damaged = coded;
  // The 64 damaged bytes lie in the middle, behind the gzip header, so inflating starts well and
  // the damage shows only later, at the latest in the closing checksum.
  damaged.replace(damaged.size() / 2, 64, std::string(64, '\x5a'));
  struct Case {
    const char* path;
    std::string body;
    const char* encoding;
    std::optional<HttpErrorKind> failure;
  };
  const Case cases[] = {
      {"/gzip", coded, "gzip", std::nullopt},
      {"/damaged", damaged, "gzip", HttpErrorKind::unknown},
      {"/cut", coded.substr(0, coded.size() / 2), "gzip", HttpErrorKind::unknown},
      {"/unknown-coding", plain, "snappy", HttpErrorKind::unknown},
  };
  for (const auto& c : cases) {
    // The case is captured by value because the handler runs long after this loop's reference is
    // gone.
    panel.addRoute("GET", c.path, [c](const httplib::Request&, httplib::Response& res) {
      res.set_header("Content-Encoding", c.encoding);
      res.set_content(c.body, "application/octet-stream");
    });
  }
  HttpClient client(quick());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    if (!c.failure) {
      EXPECT_EQ(support::blockingWait(client.get(url(c.path))).body.toStdString(), plain);
      // The client itself offers the codings it can inflate. "snappy" is not among them, so that
      // row fails even though its body is intact.
      EXPECT_EQ(panel.requests(c.path).back().header("Accept-Encoding"), "gzip, deflate");
      continue;
    }
    const HttpError error = failure(client, HttpRequest::get(url(c.path)));
    EXPECT_EQ(error.kind(), *c.failure);
    EXPECT_TRUE(error.innerIs<support::SocketError>());
  }
  // A few kilobytes that inflate past the cap stop there.
  const std::string bomb = test_panel::gzipBytes(std::string(8 << 20, 'a'));
  panel.addRoute("GET", "/bomb", [bomb](const httplib::Request&, httplib::Response& res) {
    res.set_header("Content-Encoding", "gzip");
    res.set_content(bomb, "application/octet-stream");
  });
  HttpClientOptions capped = quick();
  // The cap counts inflated bytes: 8 MiB of one letter pack into a few kilobytes, far below 1 MiB,
  // and only grow past it while being inflated.
  capped.maxBodyBytes = 1 << 20;
  HttpClient small(capped);
  EXPECT_EQ(failure(small, HttpRequest::get(url("/bomb"))).kind(), HttpErrorKind::tooLarge);
}

TEST_F(HttpClientTest, ARequestMayOutliveItsClient) {
  panel.setFault("/slow", PanelFault::delayed(200ms));
  auto client = std::make_unique<HttpClient>(quick());
  RequestOptions any;
  any.acceptStatus = [](int) { return true; };
  // The request is made while the client exists and awaited after it is destroyed; the 200 ms
  // delay keeps the answer from coming first. The pending task must therefore own what it needs,
  // or the wait would touch freed memory.
  auto pending = client->get(url("/slow"), any);
  client.reset();
  EXPECT_EQ(support::blockingWait(std::move(pending)).status, 404);
}

}  // namespace
