/*
 * Builds the HTTP clients of the panel, the stream resolver and the large downloads through one
 * private function, so they differ only in time-outs, redirects and default headers. Each client
 * gets two hooks: one sets the User-Agent while a request is being sent, the other rewrites a 461
 * failure. The hooks refer to the User-Agent service and not to the factory.
 */
#include "panel/http_client_factory.h"

#include <utility>

#include "data/errors/user_agent_rejected_exception.h"
#include "panel/panel_log.h"

namespace tarvio::panel {

namespace {

using support::http::HttpError;
using support::http::HttpErrorKind;

// Scheme, host and port: the part of an address that carries no credentials.
QString origin(const QUrl& url) {
  QString out = url.scheme() + "://" + url.host();
  if (url.port() != -1) out += ":" + QString::number(url.port());
  return out;
}

// Gives none for any status but 461, and also for an error with no status, since an empty optional
// never equals 461. The new error keeps the request and response, while the inner error of the old
// one is not carried over.
std::optional<HttpError> rejectUserAgent(const HttpError& error) {
  if (error.statusCode() != 461) return std::nullopt;
  qCWarning(lcUserAgent).noquote()
      << "HTTP 461 User-Agent rejected — " + origin(error.request().url);
  return HttpError(HttpErrorKind::badResponse, error.request(), error.response(),
                   std::make_exception_ptr(data::UserAgentRejectedException()),
                   data::UserAgentRejectedException::kText);
}

}  // namespace

HttpClientFactory::HttpClientFactory(UserAgentService& userAgentService,
                                     HttpClientProfiles profiles)
    : m_userAgentService(userAgentService), m_profiles(profiles) {}

std::unique_ptr<support::http::HttpClient> HttpClientFactory::createForApi() const {
  return create(m_profiles.api, true, 5, {{"Accept", "application/json"}});
}

std::unique_ptr<support::http::HttpClient> HttpClientFactory::createForPlaybackResolver() const {
  return create(m_profiles.playbackResolver, false, 0, {});
}

std::unique_ptr<support::http::HttpClient> HttpClientFactory::createForLargeDownload() const {
  return create(m_profiles.largeDownload, true, 5, {});
}

std::unique_ptr<support::http::HttpClient> HttpClientFactory::create(
    HttpProfileTimeouts timeouts, bool followRedirects, int maxRedirects,
    support::http::HttpHeaders extraHeaders) const {
  support::http::HttpClientOptions options;
  options.connectTimeout = timeouts.connect;
  options.receiveTimeout = timeouts.receive;
  options.followRedirects = followRedirects;
  options.maxRedirects = maxRedirects;
  options.defaultHeaders = std::move(extraHeaders);
  auto client = std::make_unique<support::http::HttpClient>(std::move(options));
  // A local reference lets the lambda capture the service itself. Naming m_userAgentService in the
  // lambda would capture "this" and tie each client to the life of the factory.
  UserAgentService& service = m_userAgentService;
  client->addRequestInterceptor([&service](support::http::HttpRequest& request) {
    request.headers.set("User-Agent", QByteArray::fromStdString(service.resolve()));
  });
  client->addErrorInterceptor(rejectUserAgent);
  return client;
}

}  // namespace tarvio::panel
