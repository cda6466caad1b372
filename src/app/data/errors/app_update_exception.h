#pragma once

#include <stdexcept>
#include <string>

namespace tarvio::data {

// A step of the update check, download or installation failed.
class AppUpdateException : public std::runtime_error {
 public:
  explicit AppUpdateException(const std::string& message) : std::runtime_error(message) {}
  std::string message() const { return what(); }
};

}  // namespace tarvio::data
