#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include <QString>

#include "panel/backend/backend_health_model.h"
#include "panel/backend/host_name_resolver.h"
#include "panel/backend/iptv_backend_endpoint.h"
#include "support/http/cancel_token.h"
#include "support/http/http_client.h"
#include "support/time/clock.h"

namespace tarvio::panel {

// The limit of each probe step; tests shrink them.
struct BackendProbeLimits {
  std::chrono::milliseconds lookup{3500};
  std::chrono::milliseconds connect{3500};
  std::chrono::milliseconds api{3500};  // for sending the request and again for the answer
};

// Where a probe connects: taken from the endpoint's base address.
struct ProbeTarget {
  QString host;
  QString scheme;    // lower case
  int port = 0;      // as written, else 443 for https and 80 for anything else
  bool tls = false;  // https, or port 443

  bool operator==(const ProbeTarget&) const = default;
};

// Measures one streaming backend for the signed-in account, now, from this device: the name
// look-up, a TCP connection of its own, and a player API request that must accept the account.
// Every network or protocol failure ends up in the health result; a probe completes normally.
// Sends only the User-Agent it is given, on its own HTTP client. UI thread only; the prober must
// outlive its probes. A cancelled `stop` ends the step under way (its result is then of no use)
// and the probes after it, so that no probe waits on once its caller has gone.
class BackendProber {
 public:
  explicit BackendProber(std::unique_ptr<HostNameResolver> resolver = {},
                         BackendProbeLimits limits = {},
                         const support::Clock& clock = support::Clock::system());
  ~BackendProber();
  BackendProber(const BackendProber&) = delete;
  BackendProber& operator=(const BackendProber&) = delete;

  using Stop = std::shared_ptr<support::http::CancelToken>;

  QCoro::Task<BackendHealthModel> probe(IptvBackendEndpoint endpoint, std::string password,
                                        std::string userAgent, std::string username,
                                        Stop stop = {});
  // One probe after the other, in the given order; a stop leaves the rest unprobed.
  QCoro::Task<std::vector<BackendHealthModel>> probeAll(std::vector<IptvBackendEndpoint> endpoints,
                                                        std::string password, std::string userAgent,
                                                        std::string username, Stop stop = {});

  static ProbeTarget targetOf(const IptvBackendEndpoint& endpoint);
  // True when the body is a JSON object whose "user_info" object has "auth" 1, "1" or a text
  // equal to "true" ignoring case.
  static bool isAuthOk(const QByteArray& body);

 private:
  struct Step;

  QCoro::Task<std::optional<HostLookupResult>> lookupWithin(QString host, Stop stop);
  QCoro::Task<void> connectStep(const ProbeTarget& target,
                                const std::vector<QHostAddress>& addresses, Step& step, Stop stop);
  QCoro::Task<void> apiStep(const IptvBackendEndpoint& endpoint, const ProbeTarget& target,
                            const std::string& password, const std::string& userAgent,
                            const std::string& username, Step& step, Stop stop);

  std::unique_ptr<HostNameResolver> m_resolver;
  BackendProbeLimits m_limits;
  const support::Clock& m_clock;
  std::unique_ptr<support::http::HttpClient> m_http;
};

}  // namespace tarvio::panel
