#include "support/http/http_client.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <utility>

#include "support/http/error_pipeline.h"
#include "support/http/http_body_stream.h"
#include "support/http/request_run.h"

namespace tarvio::support::http {

struct HttpClient::Shared {
  HttpClientOptions options;
  std::vector<RequestInterceptor> requestInterceptors;
  std::shared_ptr<detail::ErrorPipeline> errors = std::make_shared<detail::ErrorPipeline>();
  QNetworkAccessManager manager;
};

namespace {

bool defaultAccept(int status) { return status >= 200 && status < 300; }

bool isRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Redirects are followed here rather than by Qt, so that every hop gets its own connect time-out,
// only http and https targets are followed, and the limit is ours.
QNetworkRequest toQt(const HttpRequest& request, const QUrl& url) {
  QNetworkRequest qt(url);
  for (const auto& [name, value] : request.headers.fields()) qt.setRawHeader(name, value);
  qt.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  qt.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  qt.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  qt.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  qt.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
  qt.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
  qt.setTransferTimeout(0);  // our own timers decide
  return qt;
}

QNetworkReply* start(QNetworkAccessManager& manager, const HttpRequest& request,
                     const QByteArray& method, const QUrl& url) {
  const QNetworkRequest qt = toQt(request, url);
  if (method == "GET" && request.body.isEmpty()) return manager.get(qt);
  if (method == "HEAD") return manager.head(qt);
  return manager.sendCustomRequest(qt, method, method == "GET" ? QByteArray() : request.body);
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

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request) {
  const auto shared = m_shared;  // the client may go away while this request runs
  const auto& client = shared->options;
  const std::shared_ptr<const detail::ErrorPipeline> errors = shared->errors;

  for (const auto& [name, value] : client.defaultHeaders.fields()) {
    if (!request.headers.has(name)) request.headers.set(name, value);
  }
  for (const auto& interceptor : shared->requestInterceptors) interceptor(request);

  if (request.options.cancelToken && request.options.cancelToken->isCancelled()) {
    throw errors->apply(HttpError(HttpErrorKind::cancelled, request, std::nullopt, {},
                                  *request.options.cancelToken->reason()));
  }

  const bool follow = request.options.followRedirects.value_or(client.followRedirects);
  const int maxRedirects = request.options.maxRedirects.value_or(client.maxRedirects);
  const auto receiveTimeout = request.options.receiveTimeout.value_or(client.receiveTimeout);
  const bool streamed = request.options.bodyMode == BodyMode::streamed;
  auto accept = request.options.acceptStatus
                    ? request.options.acceptStatus
                    : (client.acceptStatus ? client.acceptStatus : defaultAccept);

  QUrl url = request.url;
  QByteArray method = request.method;
  std::shared_ptr<detail::RequestRun> run;
  for (int redirects = 0;; ++redirects) {
    QNetworkReply* reply = start(shared->manager, request, method, url);
    if (streamed) reply->setReadBufferSize(1024 * 1024);
    run =
        std::make_shared<detail::RequestRun>(reply, request, client.connectTimeout, receiveTimeout);
    while (!(run->finished() || (streamed && run->headersReady()))) {
      co_await run->wakeup();
      run->wakeup().reset();
    }
    if (auto failure = run->transportFailure()) throw errors->apply(std::move(*failure));
    const HttpResponse head = run->head();
    const auto location = head.headers.value("Location");
    if (!follow || !isRedirect(head.status) || !location || location->isEmpty()) break;
    const QUrl next = url.resolved(QUrl::fromEncoded(*location));
    const QString scheme = next.scheme().toLower();
    if (redirects >= maxRedirects || !next.isValid() || (scheme != "http" && scheme != "https")) {
      // The redirect that is not followed is the answer, and its status is not accepted.
      HttpError error(HttpErrorKind::badResponse, request, head, {},
                      redirects >= maxRedirects ? "Too many redirects"
                                                : "Redirect to a scheme other than http(s)");
      throw errors->apply(std::move(error));
    }
    url = next;
    if (head.status == 303 || ((head.status == 301 || head.status == 302) && method == "POST"))
      method = "GET";
  }

  HttpResponse response = run->head();
  if (!accept(response.status)) {
    if (!streamed) response.body = run->reply()->readAll();
    HttpError error(HttpErrorKind::badResponse, run->request(), std::move(response));
    run.reset();  // stops a streamed transfer
    throw errors->apply(std::move(error));
  }
  if (streamed) {
    response.stream = std::make_shared<HttpBodyStream>(std::move(run), errors);
  } else {
    response.body = run->reply()->readAll();
  }
  co_return response;
}

}  // namespace tarvio::support::http
