#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <QCoro/QCoroTask>

#include "catalogue/tvmaze_show_details.h"
#include "support/http/http_client.h"

namespace tarvio::catalogue {

// The single-show search of the public TVMaze API. UI thread only.
class TvmazeClient {
 public:
  // An empty base address turns the searches off (they send nothing and give none).
  explicit TvmazeClient(std::string baseUrl,
                        std::chrono::milliseconds connectTimeout = std::chrono::seconds(8),
                        std::chrono::milliseconds receiveTimeout = std::chrono::seconds(8));

  // The show best matching the trimmed title; none for a blank title (nothing sent) and for any
  // failure: network, time-out, a rejected status, a body that is not an object, a field of the
  // wrong kind.
  QCoro::Task<std::optional<TvmazeShowDetails>> searchShow(std::string title);

  // The text without tags, with &nbsp; as a blank and &amp; as "&", trimmed. Plain text only:
  // other entities stay as they are.
  static std::string _stripHtml(std::string_view html);

 private:
  std::string m_baseUrl;
  std::shared_ptr<support::http::HttpClient> m_http;
};

}  // namespace tarvio::catalogue
