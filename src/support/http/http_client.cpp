#include "support/http/http_client.h"

#include <atomic>
#include <utility>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "support/http/error_pipeline.h"
#include "support/http/http_body_stream.h"
#include "support/http/redirect_policy.h"
#include "support/http/request_run.h"
#include "support/http/request_scope.h"

namespace tarvio::support::http {

struct HttpClient::Shared {
  HttpClientOptions options;
  std::vector<RequestInterceptor> requestInterceptors;
  std::shared_ptr<detail::ErrorPipeline> errors = std::make_shared<detail::ErrorPipeline>();
  QNetworkAccessManager manager;
  std::shared_ptr<RequestScope::State> scope = RequestScope::current();
};

namespace {

bool defaultAccept(int status) { return status >= 200 && status < 300; }

bool isRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Redirects are followed here rather than by Qt, so that every hop gets its own connect time-out,
// the redirect rules of RedirectPolicy hold, and the limit is ours.
QNetworkRequest toQt(const HttpHeaders& headers, const QUrl& url) {
  QNetworkRequest qt(url);
  for (const auto& [name, value] : headers.fields()) qt.setRawHeader(name, value);
  qt.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  qt.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  qt.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  qt.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  qt.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  qt.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
  qt.setTransferTimeout(0);  // our own timers decide
  return qt;
}

std::atomic<int> inFlight{0};

// Counts one request from its start to its end, however it ends, in the process and its scope.
class InFlight {
 public:
  explicit InFlight(std::shared_ptr<RequestScope::State> scope) : m_scope(std::move(scope)) {
    ++inFlight;
    if (m_scope) ++m_scope->inFlight;
  }
  ~InFlight() {
    --inFlight;
    if (m_scope) --m_scope->inFlight;
  }
  InFlight(const InFlight&) = delete;
  InFlight& operator=(const InFlight&) = delete;

 private:
  std::shared_ptr<RequestScope::State> m_scope;
};

// One hop of a request: its address, headers and body as they go out.
QNetworkReply* start(QNetworkAccessManager& manager, const HttpRequest& hop) {
  const QNetworkRequest qt = toQt(hop.headers, hop.url);
  if (hop.method == "GET" && hop.body.isEmpty()) return manager.get(qt);
  if (hop.method == "HEAD") return manager.head(qt);
  return manager.sendCustomRequest(qt, hop.method, hop.method == "GET" ? QByteArray() : hop.body);
}

}  // namespace

HttpClient::HttpClient(HttpClientOptions options) : m_shared(std::make_shared<Shared>()) {
  m_shared->options = std::move(options);
}

HttpClient::~HttpClient() = default;

void HttpClient::addRequestInterceptor(RequestInterceptor interceptor) {
  m_shared->requestInterceptors.push_back(std::move(interceptor));
}

void HttpClient::addErrorInterceptor(ErrorInterceptor interceptor) {
  m_shared->errors->interceptors.push_back(std::move(interceptor));
}

const HttpClientOptions& HttpClient::options() const { return m_shared->options; }

QCoro::Task<HttpResponse> HttpClient::get(const QUrl& url, RequestOptions options) {
  return send(HttpRequest::get(url, std::move(options)));
}

int HttpClient::requestsInFlight() { return inFlight.load(); }

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request) {
  const auto shared = m_shared;  // the client may go away while this request runs
  const InFlight counted(shared->scope);
  const std::shared_ptr<CancelToken> scopeToken = shared->scope ? shared->scope->token : nullptr;
  const auto& client = shared->options;
  const std::shared_ptr<const detail::ErrorPipeline> errors = shared->errors;

  for (const auto& [name, value] : client.defaultHeaders.fields()) {
    if (!request.headers.has(name)) request.headers.set(name, value);
  }
  for (const auto& interceptor : shared->requestInterceptors) interceptor(request);

  for (const auto* token : {request.options.cancelToken.get(), scopeToken.get()}) {
    if (token && token->isCancelled()) {
      throw errors->apply(
          HttpError(HttpErrorKind::cancelled, request, std::nullopt, {}, *token->reason()));
    }
  }

  const bool follow = request.options.followRedirects.value_or(client.followRedirects);
  const int maxRedirects = request.options.maxRedirects.value_or(client.maxRedirects);
  const auto receiveTimeout = request.options.receiveTimeout.value_or(client.receiveTimeout);
  const bool streamed = request.options.bodyMode == BodyMode::streamed;
  auto accept = request.options.acceptStatus
                    ? request.options.acceptStatus
                    : (client.acceptStatus ? client.acceptStatus : defaultAccept);

  const std::int64_t cap = request.options.maxBodyBytes.value_or(client.maxBodyBytes);
  // A buffered body is inflated here, not by Qt, so that its cap holds however far it expands
  // (Qt leaves a body coded when the request names its own Accept-Encoding).
  const bool decode = !streamed && !request.headers.has("Accept-Encoding");
  if (decode) request.headers.set("Accept-Encoding", "gzip, deflate");
  // The hop as it goes out; a hop to another origin loses the secret headers for good.
  HttpRequest hop = request;
  std::shared_ptr<detail::RequestRun> run;
  for (int redirects = 0;; ++redirects) {
    QNetworkReply* reply = start(shared->manager, hop);
    reply->setReadBufferSize(1024 * 1024);  // the socket waits while we have not read
    run = std::make_shared<detail::RequestRun>(reply, hop, client.connectTimeout, receiveTimeout,
                                               detail::RequestRun::Body{!streamed, cap, decode},
                                               scopeToken);
    while (!(run->finished() || (streamed && run->headersReady()))) {
      co_await run->wakeup();
      run->wakeup().reset();
    }
    if (auto failure = run->transportFailure()) throw errors->apply(std::move(*failure));
    const HttpResponse head = run->head();
    const auto location = head.headers.value("Location");
    if (!follow || !isRedirect(head.status) || !location || location->isEmpty()) break;
    const QUrl next = hop.url.resolved(QUrl::fromEncoded(*location));
    const bool keepsBody = head.status == 307 || head.status == 308;
    std::optional<QString> refused = RedirectPolicy::refusal(hop.url, next);
    if (redirects >= maxRedirects) refused = QStringLiteral("Too many redirects");
    if (!refused && keepsBody && !hop.body.isEmpty() &&
        RedirectPolicy::crossesOrigin(hop.url, next))
      refused = QStringLiteral("Redirect of a request body to another origin refused");
    if (refused) {
      // The redirect that is not followed is the answer, and its status is not accepted.
      throw errors->apply(HttpError(HttpErrorKind::badResponse, hop, head, {}, *refused));
    }
    if (RedirectPolicy::crossesOrigin(hop.url, next))
      RedirectPolicy::dropSecretHeaders(hop.headers);
    hop.url = next;
    if (head.status == 303 ||
        ((head.status == 301 || head.status == 302) && hop.method == "POST")) {
      hop.method = "GET";
      hop.body.clear();
    }
  }

  HttpResponse response = run->head();
  if (!accept(response.status)) {
    if (!streamed) response.body = run->takeBody();
    QString why;
    if (isRedirect(response.status))
      why = follow ? "Redirect without a location" : "Redirect not followed";
    HttpError error(HttpErrorKind::badResponse, run->request(), std::move(response), {}, why);
    run.reset();  // stops a streamed transfer
    throw errors->apply(std::move(error));
  }
  if (streamed) {
    response.stream = std::make_shared<HttpBodyStream>(std::move(run), errors);
  } else {
    response.body = run->takeBody();
  }
  co_return response;
}

}  // namespace tarvio::support::http
