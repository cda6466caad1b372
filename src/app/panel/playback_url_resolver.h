#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "panel/http_client_factory.h"
#include "panel/user_agent_service.h"
#include "support/http/cancel_token.h"
#include "support/http/http_client.h"

namespace tarvio::panel {

// One step of a resolve: the address asked, the status of its answer (0 when none) and its
// Location header. The address may hold credentials: show it through the redaction helper.
struct RedirectHop {
  std::string url;
  int status = 0;
  std::optional<std::string> location;

  // "<status> <address>", then " -> <location>" when there is one.
  std::string toString() const;
  bool operator==(const RedirectHop&) const = default;
};

struct PlaybackResolveResult {
  std::string finalUrl;
  std::vector<RedirectHop> hops;
  std::int64_t elapsedMs = 0;

  // Hops answered with a status of 300..399.
  int redirectCount() const;
};

// Follows the redirects of a stream address by hand, one hop at a time, asking each hop for its
// first byte only and reading only its headers, so the player opens the final address. At most
// one resolve runs: a new one, or cancelActiveResolve(), fails the running one with a cancelled
// HttpError whose message is "superseded". Every address reached must be http or https.
// UI thread only.
class PlaybackUrlResolver {
 public:
  static constexpr int kMaxHops = 8;

  // Over the given User-Agent service (it must outlive the resolver); without one, over a private
  // service in mode automatic. hopReceiveTimeout bounds the wait for each hop's headers.
  explicit PlaybackUrlResolver(
      UserAgentService* userAgentService = nullptr, HttpClientProfiles profiles = {},
      std::chrono::milliseconds hopReceiveTimeout = std::chrono::seconds(8));
  ~PlaybackUrlResolver();

  // The service whose User-Agent the resolves send.
  UserAgentService& userAgentService() const { return *m_userAgentService; }

  // Throws support::http::UrlFormatError for an address that does not parse or a hop that is not
  // http or https, support::http::HttpError for a hop that fails or answers 400 or more.
  QCoro::Task<PlaybackResolveResult> resolveDetailed(std::string url);
  void cancelActiveResolve();

 private:
  QCoro::Task<PlaybackResolveResult> resolveImpl(std::shared_ptr<support::http::CancelToken> handle,
                                                 QUrl url);

  std::unique_ptr<UserAgentService> m_ownService;
  UserAgentService* m_userAgentService;
  std::unique_ptr<support::http::HttpClient> m_client;
  std::chrono::milliseconds m_hopReceiveTimeout;
  // The running resolve's handle, shared with it so its clean-up is safe even after the resolver
  // went away.
  std::shared_ptr<std::shared_ptr<support::http::CancelToken>> m_active =
      std::make_shared<std::shared_ptr<support::http::CancelToken>>();
};

}  // namespace tarvio::panel
