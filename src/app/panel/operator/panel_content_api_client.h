#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/config/operator_settings.h"
#include "data/config/panel_api_config.h"
#include "support/http/http_client.h"

namespace tarvio::panel {

// The operator panel's per-stream content lookups. UI thread only.
class PanelContentApiClient {
 public:
  // `http` is used as given (radio playback hands over a client with default options and no
  // User-Agent interceptor).
  explicit PanelContentApiClient(
      std::shared_ptr<support::http::HttpClient> http,
      data::OperatorSettings settings = data::OperatorSettings::current(),
      std::chrono::milliseconds requestTimeout = std::chrono::seconds(10));

  // The upstream addresses of a stream from the first panel address that answers with
  // "success" true and a "data"."upstream_urls" list: its text items trimmed, without empty
  // ones and without any that is not http or https (possibly none). Never fails for network
  // reasons: every other answer or request error moves on, and no usable answer gives an empty
  // list. A stream id of 0 or less, or no application key, sends nothing.
  QCoro::Task<std::vector<std::string>> upstreamUrlsForStream(std::int64_t streamId);

 private:
  std::shared_ptr<support::http::HttpClient> m_http;
  data::PanelApiConfig m_apiConfig;
  std::string m_appKey;  // a secret: never logged
  std::chrono::milliseconds m_requestTimeout;
};

}  // namespace tarvio::panel
