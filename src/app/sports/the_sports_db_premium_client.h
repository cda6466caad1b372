#pragma once

#include <chrono>
#include <memory>

#include "panel/user_agent_service.h"
#include "support/http/http_client.h"

namespace tarvio::sports {

class SportsHubDiagnostics;

// The HTTP client of the hub's data source. Made with the hub and never used: nothing in the
// program fills the sports cache. The User-Agent service must outlive it; its making is recorded
// in `diagnostics` (none: nowhere).
class TheSportsDbPremiumClient {
 public:
  static constexpr std::chrono::seconds kConnectTimeout{15};
  static constexpr std::chrono::seconds kReceiveTimeout{30};

  explicit TheSportsDbPremiumClient(panel::UserAgentService& userAgent,
                                    SportsHubDiagnostics* diagnostics = nullptr);

  const support::http::HttpClient& http() const { return *m_http; }

 private:
  std::unique_ptr<support::http::HttpClient> m_http;
};

}  // namespace tarvio::sports
