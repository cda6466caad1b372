#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/config/operator_settings.h"
#include "support/http/http_client.h"

namespace tarvio::catalogue {

// YouTube trailer keys by TMDB id, from the operator panel. UI thread only.
class TmdbTrailerPanelClient {
 public:
  explicit TmdbTrailerPanelClient(
      const data::OperatorSettings& settings = data::OperatorSettings::current(),
      std::chrono::milliseconds connectTimeout = std::chrono::seconds(8),
      std::chrono::milliseconds receiveTimeout = std::chrono::seconds(12));

  // The key of the first address that gives a well-formed one; none after the last address.
  // A blank id, or no application key, sends nothing. Never fails.
  QCoro::Task<std::optional<std::string>> fetchYoutubeKey(bool isTv, std::string tmdbId);

  // A key goes into a video address later: 8 to 64 of A-Z, a-z, 0-9, "_" and "-".
  static bool isWellFormedKey(std::string_view key);

 private:
  std::vector<std::string> m_urls;
  bool m_hasKey = false;
  std::shared_ptr<support::http::HttpClient> m_http;
};

}  // namespace tarvio::catalogue
