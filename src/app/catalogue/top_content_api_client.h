#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/config/operator_settings.h"
#include "data/records/top_content_response.h"
#include "support/http/http_client.h"

namespace tarvio::catalogue {

// The operator's top movies, series and channels, from the first operator panel address that
// answers well. UI thread only.
class TopContentApiClient {
 public:
  explicit TopContentApiClient(
      const data::OperatorSettings& settings = data::OperatorSettings::current(),
      std::chrono::milliseconds connectTimeout = std::chrono::seconds(12),
      std::chrono::milliseconds receiveTimeout = std::chrono::seconds(12));

  // None when no address answers with "success" true and a "data" object; never fails. Without
  // the application key nothing is sent.
  QCoro::Task<std::optional<data::TopContentResponse>> fetch();

 private:
  std::vector<std::string> m_urls;
  bool m_hasKey = false;
  std::shared_ptr<support::http::HttpClient> m_http;
};

}  // namespace tarvio::catalogue
