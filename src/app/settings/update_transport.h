#pragma once

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "support/http/http_response.h"
#include "support/json/document.h"

namespace tarvio::settings {

// What the update check, the downloads and the rollback catalogue share of their transfers.
class UpdateTransport {
 public:
  // Only https addresses: an update host of another scheme is never asked.
  static std::vector<std::string> httpsOnly(const std::vector<std::string>& addresses);
  // The failure's description: a host-lookup, refused-connection or network failure reads
  // "Failed host lookup", "SocketException" or "network" in it; no other failure does.
  static std::string describe(std::exception_ptr failure);
  // The failure marks the address unreachable, so the next address is tried.
  static bool movesOn(std::exception_ptr failure);
  // The answer's body as a JSON object; none for an empty body. Throws JsonError for a body
  // that is no JSON and JsonTypeError for one that is not an object.
  static std::optional<support::json::Document> objectBody(
      const support::http::HttpResponse& response);
};

}  // namespace tarvio::settings
