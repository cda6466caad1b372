#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include <QByteArray>

#include "panel/operator/iptv_routes_api_payload.h"
#include "panel/operator/panel_json_answer.h"
#include "panel/operator/panel_sync_config.h"
#include "panel/operator/user_sync_pull_response.h"
#include "panel/operator/user_sync_push_response.h"
#include "support/http/http_client.h"

namespace tarvio::panel {

// The time-outs of the operator panel client; tests shrink them.
struct PanelSyncTimeouts {
  std::chrono::milliseconds connect{35000};  // until the request is sent
  std::chrono::milliseconds receive{35000};
  std::chrono::milliseconds retryDelay{800};  // before the one retry after a time-out
};

// The operator panel's JSON transport for user-data sync and the route catalogue. Every
// request carries "X-App-Key", "Content-Type" and "Accept: application/json", and none of the
// user's chosen User-Agent headers. Answers below 500 are judged by the envelope "success",
// "data", "message", "code". Failures reach callers as PanelSyncApiException (the panel
// refused, or its body is unusable) or as support::http::HttpError (no usable answer from any
// address). Without an application key or a sync address nothing is sent: every call fails
// with PanelSyncApiException code "not_configured". UI thread only.
class PanelSyncApiClient {
 public:
  explicit PanelSyncApiClient(PanelSyncConfig config = PanelSyncConfig(),
                              PanelSyncTimeouts timeouts = {});
  ~PanelSyncApiClient();
  PanelSyncApiClient(const PanelSyncApiClient&) = delete;
  PanelSyncApiClient& operator=(const PanelSyncApiClient&) = delete;

  bool isConfigured() const { return m_config.isConfigured(); }

  // POST {"device_uuid", "device_token", "client_rev", "sections"}; `sectionsJson` is the JSON
  // object of sections that user-data sync builds (std::invalid_argument when it is not one).
  QCoro::Task<UserSyncPushResponse> pushUserSync(std::int64_t clientRev, std::string deviceToken,
                                                 std::string deviceId, std::string sectionsJson);
  // POST {"device_uuid", "device_token", "since_rev"}.
  QCoro::Task<UserSyncPullResponse> pullUserSync(std::string deviceToken, std::string deviceId,
                                                 std::int64_t sinceRev);
  // GET of the first route catalogue address only (no fail-over, no retry), with If-None-Match
  // when a non-empty entity tag is given. None when the catalogue is not modified.
  QCoro::Task<std::optional<IptvRoutesApiPayload>> fetchIptvRoutes(
      std::optional<std::string> entityTag = {});

  // Whether a failure moves on to the next address: anything but an HTTP error; a connection
  // error, unknown failure, connect time-out or refused certificate; a 404, 502, 503 or 504; or
  // a failure text naming a lost host, network or connection.
  static bool shouldTryNextEndpoint(const std::exception_ptr& error);

 private:
  // Tries the addresses in order; a time-out is retried once per address after the retry delay.
  QCoro::Task<PanelJsonAnswer> postRelaxed(std::vector<std::string> urls, QByteArray body);
  // Throws PanelSyncApiException "not_configured" when the client must stay idle.
  void requireConfigured() const;
  // The "data" object of a successful envelope; else PanelSyncApiException with the body's
  // message (or `fallback`) and code.
  static support::json::Value envelopeData(const PanelJsonAnswer& answer, const char* fallback);

  PanelSyncConfig m_config;
  PanelSyncTimeouts m_timeouts;
  std::unique_ptr<support::http::HttpClient> m_http;
};

}  // namespace tarvio::panel
