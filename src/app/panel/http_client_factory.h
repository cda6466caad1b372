#pragma once

#include <chrono>
#include <memory>

#include "panel/user_agent_service.h"
#include "support/http/http_client.h"

namespace tarvio::panel {

// Connect and receive time-outs of one client profile.
struct HttpProfileTimeouts {
  std::chrono::milliseconds connect;
  std::chrono::milliseconds receive;
};

// The time-outs of the three client profiles; tests shrink them.
struct HttpClientProfiles {
  HttpProfileTimeouts api{std::chrono::seconds(20), std::chrono::seconds(45)};
  HttpProfileTimeouts playbackResolver{std::chrono::seconds(15), std::chrono::seconds(15)};
  HttpProfileTimeouts largeDownload{std::chrono::seconds(30), std::chrono::hours(6)};
};

// Makes the HTTP clients of the panel, the stream resolver and the large downloads. Every client
// stamps the service's User-Agent on each request as it is sent (so a later change of mode applies
// to clients made earlier), replacing any the request set itself, and turns a 461 answer into a
// bad-response error whose inner error is UserAgentRejectedException. The service must outlive
// the factory and every client it made.
class HttpClientFactory {
 public:
  explicit HttpClientFactory(UserAgentService& userAgentService, HttpClientProfiles profiles = {});

  // Follows up to 5 redirects; sends "Accept: application/json".
  std::unique_ptr<support::http::HttpClient> createForApi() const;
  // Follows no redirect.
  std::unique_ptr<support::http::HttpClient> createForPlaybackResolver() const;
  // Follows up to 5 redirects.
  std::unique_ptr<support::http::HttpClient> createForLargeDownload() const;

  UserAgentService& userAgentService() const { return m_userAgentService; }

 private:
  std::unique_ptr<support::http::HttpClient> create(HttpProfileTimeouts timeouts,
                                                    bool followRedirects, int maxRedirects,
                                                    support::http::HttpHeaders extraHeaders) const;

  UserAgentService& m_userAgentService;
  HttpClientProfiles m_profiles;
};

}  // namespace tarvio::panel
