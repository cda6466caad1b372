#pragma once

#include <stdexcept>
#include <string>

namespace tarvio::support {

// A wait that ran into its time limit. The text names only the limit, never the work.
class TimeoutError : public std::runtime_error {
 public:
  explicit TimeoutError(const std::string& message = "Timeout")
      : std::runtime_error("TimeoutError: " + message) {}
};

}  // namespace tarvio::support
