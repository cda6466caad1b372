#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QUrl>

#include "support/http/cancel_token.h"
#include "support/http/http_headers.h"

namespace tarvio::support::http {

// How the body of an answer reaches the caller: read whole before the call returns, or handed
// over as a stream as soon as the status and headers are in.
enum class BodyMode { buffered, streamed };

// Per-request choices; each one left empty keeps the client's own.
struct RequestOptions {
  std::optional<std::chrono::milliseconds> receiveTimeout;
  std::optional<bool> followRedirects;
  std::optional<int> maxRedirects;
  // Which statuses count as an answer; every other status is a bad-response error.
  std::function<bool(int status)> acceptStatus;
  BodyMode bodyMode = BodyMode::buffered;
  // The buffered body's cap in bytes (0: none); see HttpClientOptions::maxBodyBytes.
  std::optional<std::int64_t> maxBodyBytes;
  std::shared_ptr<CancelToken> cancelToken;
};

// One outgoing request. The address may hold credentials: never log or show it whole.
struct HttpRequest {
  QByteArray method = "GET";
  QUrl url;
  HttpHeaders headers;
  QByteArray body;
  RequestOptions options;

  static HttpRequest get(const QUrl& url, RequestOptions options = {});
  // Asks for bytes from..to (inclusive) or from..end: the "Range" header of a ranged request.
  void setRange(std::int64_t from, std::optional<std::int64_t> to = std::nullopt);
};

}  // namespace tarvio::support::http
