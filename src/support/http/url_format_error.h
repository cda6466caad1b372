#pragma once

#include <stdexcept>
#include <string>

namespace tarvio::support::http {

// An address that does not parse, or that names a scheme this client does not speak. The text
// says what is wrong, never the address itself (it may hold credentials).
class UrlFormatError : public std::runtime_error {
 public:
  explicit UrlFormatError(const std::string& what)
      : std::runtime_error("UrlFormatError: " + what) {}
};

}  // namespace tarvio::support::http
