#pragma once

#include <stdexcept>

namespace tarvio::data {

// A server refused the User-Agent (HTTP 461). Travels as the inner error of the HTTP client's
// error; declared here so that UserFacingError can recognise it.
class UserAgentRejectedException : public std::runtime_error {
 public:
  static constexpr const char* kText = "Serverul a respins User-Agent-ul aplicației.";
  UserAgentRejectedException() : std::runtime_error(kText) {}
};

}  // namespace tarvio::data
