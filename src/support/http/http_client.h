#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QCoro/QCoroTask>

#include "support/http/http_error.h"
#include "support/http/http_headers.h"
#include "support/http/http_request.h"
#include "support/http/http_response.h"

class QNetworkAccessManager;

namespace tarvio::support::http {

// The profile of one client. A zero receive time-out means none.
struct HttpClientOptions {
  // Until the request has been written to an open connection (DNS, TCP, TLS and the request).
  std::chrono::milliseconds connectTimeout{30000};
  // Until the first answer byte, and again between any two received chunks.
  std::chrono::milliseconds receiveTimeout{30000};
  bool followRedirects = true;
  int maxRedirects = 5;  // followed redirects beyond this fail the request
  HttpHeaders defaultHeaders;
  // Statuses that count as an answer; empty means 200..299.
  std::function<bool(int status)> acceptStatus;
  // A buffered body larger than this fails with kind tooLarge while it arrives; 0 means none.
  // Streamed bodies are the reader's to bound.
  std::int64_t maxBodyBytes = 64LL * 1024 * 1024;
};

// An HTTP client over QNetworkAccessManager for coroutine code, UI thread only. Request
// interceptors run in order on every request just before it is sent (after the default headers
// were applied, so they have the last word); error interceptors run in order on every HttpError
// the client raises and may replace it. Cookies and caches are off: every request stands alone.
// Redirects follow RedirectPolicy: only to http(s), never from https down to http, and a hop to
// another origin goes without the secret headers (and never carries a request body there).
class HttpClient {
 public:
  using RequestInterceptor = std::function<void(HttpRequest&)>;
  using ErrorInterceptor = std::function<std::optional<HttpError>(const HttpError&)>;

  explicit HttpClient(HttpClientOptions options = {});
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  void addRequestInterceptor(RequestInterceptor interceptor);
  void addErrorInterceptor(ErrorInterceptor interceptor);
  const HttpClientOptions& options() const;

  // Sends the request. Buffered: returns when the whole answer is in. Streamed: returns as soon
  // as the status and headers are in, with response.stream delivering the body; the stream
  // keeps the receive time-out. Throws HttpError. A request that outlives its client is fine:
  // the client's state stays alive until the last request ends.
  QCoro::Task<HttpResponse> send(HttpRequest request);
  QCoro::Task<HttpResponse> get(const QUrl& url, RequestOptions options = {});

  // Requests of every client of the process that have not ended yet (a wind-down waits for 0).
  static int requestsInFlight();

  struct Shared;

 private:
  std::shared_ptr<Shared> m_shared;
};

}  // namespace tarvio::support::http
