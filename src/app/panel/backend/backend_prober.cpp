/*
 * Measures a backend in three awaited steps: a name look-up, a bare TCP connection and a player
 * API request. One Step record travels through them, collecting times and the failure; a later
 * step runs only while no failure is noted, and probe() then builds the health result from
 * whatever was gathered. A wait ends on its result, its time limit or the caller's stop. A batch
 * is probed one backend at a time, so its measurements do not compete with one another.
 */
#include "panel/backend/backend_prober.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>

#include "panel/backend/backend_log.h"
#include "panel/xtream_api_client.h"
#include "support/coro/wakeup.h"
#include "support/http/http_error.h"
#include "support/json/document.h"
#include "support/json/json_error.h"

namespace tarvio::panel {

namespace http = support::http;
namespace json = support::json;

// What the steps have gathered so far. A time stays empty when its step was not reached or did not
// get that far, which is how probe() later tells a backend that accepted a connection from one
// that did not.
struct BackendProber::Step {
  std::optional<std::int64_t> dnsMs;
  std::optional<std::int64_t> connectMs;
  std::optional<std::int64_t> apiRttMs;
  bool timedOut = false;
  bool apiValid = false;
  std::optional<std::string> error;    // kept in the health result
  std::optional<std::string> failure;  // for the log: the error, or the time-out's name

  // A time-out raises the flag and names itself in the log text but leaves error alone, so a
  // health result can say timedOut and carry no error. Once raised, the flag is not lowered by a
  // later failure.
  void fail(std::string text, bool isTimeout = false) {
    timedOut = timedOut || isTimeout;
    if (!isTimeout) error = text;
    failure = std::move(text);
  }
};

namespace {

QString orNull(const std::optional<std::int64_t>& ms) {
  return ms ? QString::number(*ms) : QStringLiteral("null");
}

// The failure kind and the host only: the request address carries the password.
std::string apiFailureText(const http::HttpError& e, const ProbeTarget& target) {
  return std::string(e.what()) + " at " + target.host.toStdString() + ":" +
         std::to_string(target.port);
}

// Wakes a wait when the stop comes, for as long as it lives (the wait's own scope).
class WakeOnStop {
 public:
  WakeOnStop(BackendProber::Stop stop, std::function<void()> wake) : m_stop(std::move(stop)) {
    if (m_stop) {
      m_id = m_stop->onCancel([wake = std::move(wake)](const QString&) { wake(); });
    }
  }
  ~WakeOnStop() {
    // The token is shared and can outlive this wait; a callback left on it would later wake locals
    // that no longer exist.
    if (m_stop) m_stop->removeCallback(m_id);
  }
  WakeOnStop(const WakeOnStop&) = delete;
  WakeOnStop& operator=(const WakeOnStop&) = delete;
  bool stopped() const { return m_stop && m_stop->isCancelled(); }

 private:
  BackendProber::Stop m_stop;
  int m_id = 0;
};

constexpr const char* kStopped = "probe stopped";

bool isTimeout(http::HttpErrorKind kind) {
  return kind == http::HttpErrorKind::connectionTimeout ||
         kind == http::HttpErrorKind::sendTimeout || kind == http::HttpErrorKind::receiveTimeout;
}

}  // namespace

BackendProber::BackendProber(std::unique_ptr<HostNameResolver> resolver, BackendProbeLimits limits,
                             const support::Clock& clock)
    : m_resolver(resolver ? std::move(resolver) : std::make_unique<SystemHostNameResolver>()),
      m_limits(limits),
      m_clock(clock) {
  http::HttpClientOptions options;
  options.connectTimeout = limits.api;
  options.receiveTimeout = limits.api;
  // A status such as 403 is accepted as an answer, so its round trip is kept and the body decides
  // whether the account is valid.
  options.acceptStatus = [](int status) { return status < 500; };
  m_http = std::make_unique<http::HttpClient>(std::move(options));
}

BackendProber::~BackendProber() = default;

ProbeTarget BackendProber::targetOf(const IptvBackendEndpoint& endpoint) {
  const QUrl uri = endpoint.uri();
  ProbeTarget t;
  t.host = uri.host();
  t.scheme = uri.scheme().toLower();
  t.port = uri.port(-1);
  if (t.port < 0) t.port = t.scheme == QLatin1String("https") ? 443 : 80;
  t.tls = t.scheme == QLatin1String("https") || t.port == 443;
  return t;
}

bool BackendProber::isAuthOk(const QByteArray& body) {
  try {
    const auto doc = json::Document::parse(std::string_view(body.constData(), body.size()));
    const json::Value userInfo = doc.root()["user_info"];
    if (!userInfo.isObject()) return false;
    const json::Value auth = userInfo["auth"];
    // Servers differ in how they write the flag, so 1, 1.0, "1" and "TRUE" all pass; 0 or a
    // missing value does not.
    if (const auto n = auth.int64()) return *n == 1;
    if (const auto r = auth.real()) return *r == 1.0;
    if (const auto text = auth.string()) {
      return *text == "1" || QString::fromUtf8(text->data(), static_cast<qsizetype>(text->size()))
                                     .compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    return false;
  } catch (const json::JsonError&) {
    // A body that is not JSON, such as an HTML error page, counts as a refused account and not as
    // a failed probe.
    return false;
  }
}

// Gives none when the limit or the stop ended the wait first. The two look the same here, so
// probe() asks the token which it was.
QCoro::Task<std::optional<HostLookupResult>> BackendProber::lookupWithin(QString host, Stop stop) {
  struct Wait {
    support::Wakeup wakeup;
    std::optional<HostLookupResult> result;
  };
  // Shared with the callbacks, so that one arriving after this coroutine has ended still writes to
  // living memory.
  auto wait = std::make_shared<Wait>();
  const int id = m_resolver->lookup(host, [wait](HostLookupResult r) {
    wait->result = std::move(r);
    wait->wakeup.notify();
  });
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [wait] { wait->wakeup.notify(); });
  timer.start(m_limits.lookup);
  const WakeOnStop onStop(std::move(stop), [wait] { wait->wakeup.notify(); });
  co_await wait->wakeup;
  if (!wait->result) m_resolver->cancel(id);
  co_return std::move(wait->result);
}

// Opens a connection that carries no data, tries the addresses until one accepts, notes the time
// and closes it again. On a failure it fills the step and returns, which keeps the API request
// from being sent.
QCoro::Task<void> BackendProber::connectStep(const ProbeTarget& target,
                                             const std::vector<QHostAddress>& addresses, Step& step,
                                             Stop stop) {
  support::Wakeup wakeup;  // before the socket: a closing socket may still signal it
  QTcpSocket socket;
  QTimer limit;
  limit.setSingleShot(true);
  QObject::connect(&limit, &QTimer::timeout, [&wakeup] { wakeup.notify(); });
  QObject::connect(&socket, &QAbstractSocket::connected, [&wakeup] { wakeup.notify(); });
  QObject::connect(&socket, &QAbstractSocket::errorOccurred, [&wakeup] { wakeup.notify(); });
  QObject::connect(&socket, &QAbstractSocket::disconnected, [&wakeup] { wakeup.notify(); });
  const WakeOnStop onStop(std::move(stop), [&wakeup] { wakeup.notify(); });

  QElapsedTimer watch;
  watch.start();
  // Started once for the whole list: if the first address takes 3000 of the 3500 ms to be refused,
  // the second has 500 left.
  limit.start(m_limits.connect);
  QString lastError = QStringLiteral("no address");
  // Each address in turn, all within the one limit.
  for (const QHostAddress& address : addresses) {
    // Closing the previous attempt may have left a notification behind, which would end the new
    // wait at once.
    wakeup.reset();
    socket.connectToHost(address, static_cast<quint16>(target.port));
    // A wake-up says only that something happened, so the socket, the timer and the stop are asked
    // again each time round. The single-shot timer turns inactive when it fires.
    while (socket.state() != QAbstractSocket::ConnectedState &&
           socket.state() != QAbstractSocket::UnconnectedState && limit.isActive() &&
           !onStop.stopped()) {
      co_await wakeup;
      wakeup.reset();
    }
    // Asked before the socket and the timer, so a stop that arrives together with a time-out is
    // not recorded as one.
    if (onStop.stopped()) {
      socket.abort();
      step.fail(kStopped);
      co_return;
    }
    if (socket.state() == QAbstractSocket::ConnectedState) break;
    if (!limit.isActive()) {
      socket.abort();
      step.fail("TCP timeout", true);
      co_return;
    }
    lastError = socket.errorString();
    socket.abort();
  }
  // Also reached with an empty address list, which then reports "no address".
  if (socket.state() != QAbstractSocket::ConnectedState) {
    step.fail("TCP: " + lastError.toStdString());
    co_return;
  }
  // Counts from the first attempt, so time lost on addresses that refused is included.
  step.connectMs = watch.elapsed();

  // Closing gets a fresh limit and stays outside connectMs.
  limit.start(m_limits.connect);
  wakeup.reset();
  socket.disconnectFromHost();
  while (socket.state() != QAbstractSocket::UnconnectedState && limit.isActive() &&
         !onStop.stopped()) {
    co_await wakeup;
    wakeup.reset();
  }
  if (socket.state() != QAbstractSocket::UnconnectedState) {
    socket.abort();
    // connectMs is already set and no time-out is flagged, so the backend still counts as
    // reachable, but without an API time.
    step.fail("TCP: the connection did not close in time");
  }
}

QCoro::Task<void> BackendProber::apiStep(const IptvBackendEndpoint& endpoint,
                                         const ProbeTarget& target, const std::string& password,
                                         const std::string& userAgent, const std::string& username,
                                         Step& step, Stop stop) {
  http::RequestOptions options;
  options.receiveTimeout = m_limits.api;
  options.acceptStatus = [](int status) { return status < 500; };
  options.maxBodyBytes = XtreamApiClient::answerCap(std::nullopt);  // a sign-in answer
  options.cancelToken = std::move(stop);
  auto request =
      http::HttpRequest::get(XtreamApiClient::playerApiUrl(
                                 endpoint.uri(), {{"username", username}, {"password", password}}),
                             std::move(options));
  request.headers.set("User-Agent", QByteArray::fromStdString(userAgent));
  QElapsedTimer watch;
  watch.start();
  try {
    const auto response = co_await m_http->send(std::move(request));
    step.apiRttMs = watch.elapsed();
    step.apiValid = isAuthOk(response.body);
    // A refusal is a failure that keeps its round trip: the result is reachable, has apiRttMs and
    // says apiValid false.
    if (!step.apiValid) step.fail("API auth invalid");
  } catch (const http::HttpError& e) {
    step.fail(apiFailureText(e, target));
    // Set apart from fail() because an API time-out, unlike those of the earlier steps, also keeps
    // its error text.
    step.timedOut = step.timedOut || isTimeout(e.kind());
  } catch (const std::exception&) {
    step.failure = "API request failed";
  }
}

QCoro::Task<BackendHealthModel> BackendProber::probe(IptvBackendEndpoint endpoint,
                                                     std::string password, std::string userAgent,
                                                     std::string username, Stop stop) {
  const ProbeTarget target = targetOf(endpoint);
  Step step;
  QElapsedTimer watch;
  watch.start();
  const auto lookup = co_await lookupWithin(target.host, stop);
  // Comes before the look-up result is examined, since a stopped look-up is empty too and would
  // pass for a DNS time-out.
  if (stop && stop->isCancelled()) {
    step.fail(kStopped);
  } else if (!lookup) {
    step.fail("DNS timeout", true);
  } else if (!lookup->error.isEmpty()) {
    step.fail("DNS: " + lookup->error.toStdString());
  } else {
    step.dnsMs = watch.elapsed();
    co_await connectStep(target, lookup->addresses, step, stop);
    if (!step.failure) {
      co_await apiStep(endpoint, target, password, userAgent, username, step, std::move(stop));
    }
  }
  if (step.failure) {
    qCInfo(lcBackendHealth).noquote()
        << QString::fromStdString(endpoint.id) +
               " probe fail: " + QString::fromStdString(*step.failure);
  }

  BackendHealthModel h;
  h.endpoint = std::move(endpoint);
  // A time-out in any step counts against it, so a backend that accepted the connection but let
  // the API request run out is not reachable.
  h.reachable = !step.timedOut && step.connectMs.has_value();
  h.dnsMs = step.dnsMs;
  h.connectMs = step.connectMs;
  if (target.tls && step.connectMs && step.apiRttMs) {
    // An estimate, not a measurement: with connectMs 40 and apiRttMs 190 it gives 150, which
    // includes the server's own working time. An API answer faster than the connection gives 0
    // instead of a negative time.
    h.tlsMs = std::max<std::int64_t>(0, *step.apiRttMs - *step.connectMs);
  }
  h.apiRttMs = step.apiRttMs;
  h.rttMs = step.apiRttMs ? step.apiRttMs : step.connectMs;
  h.timedOut = step.timedOut;
  h.apiValid = step.apiValid;
  h.error = step.error;
  h.probedAt = QDateTime::fromMSecsSinceEpoch(m_clock.nowMs()).toLocalTime();

  qCInfo(lcBackendHealth).noquote()
      << QString::fromStdString(h.endpoint.id) + " dns=" + orNull(h.dnsMs) +
             "ms tcp=" + orNull(h.connectMs) + "ms api=" + orNull(h.apiRttMs) +
             QString::fromUtf8("ms device→proxy=") + orNull(h.apiRttMs ? h.apiRttMs : h.connectMs) +
             "ms net=" + (h.reachable ? "true" : "false") +
             " api=" + (h.apiValid ? "true" : "false");
  co_return h;
}

// A stop can leave fewer results than endpoints, so match them by endpoint and not by position.
// The probe that was under way still adds its result.
QCoro::Task<std::vector<BackendHealthModel>> BackendProber::probeAll(
    std::vector<IptvBackendEndpoint> endpoints, std::string password, std::string userAgent,
    std::string username, Stop stop) {
  std::vector<BackendHealthModel> results;
  results.reserve(endpoints.size());
  for (auto& endpoint : endpoints) {
    if (stop && stop->isCancelled()) break;
    results.push_back(co_await probe(std::move(endpoint), password, userAgent, username, stop));
  }
  co_return results;
}

}  // namespace tarvio::panel
