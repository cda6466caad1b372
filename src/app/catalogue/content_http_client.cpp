/*
 * Fills an options object with the caller's time-outs and headers, then moves it into a new
 * client. Each call makes a separate client under shared ownership.
 */
#include "catalogue/content_http_client.h"

namespace tarvio::catalogue {

std::shared_ptr<support::http::HttpClient> makeContentHttpClient(
    std::chrono::milliseconds connectTimeout, std::chrono::milliseconds receiveTimeout,
    support::http::HttpHeaders defaultHeaders) {
  support::http::HttpClientOptions options;
  options.connectTimeout = connectTimeout;
  options.receiveTimeout = receiveTimeout;
  options.defaultHeaders = std::move(defaultHeaders);
  return std::make_shared<support::http::HttpClient>(std::move(options));
}

}  // namespace tarvio::catalogue
