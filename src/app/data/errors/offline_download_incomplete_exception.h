#pragma once

#include <stdexcept>
#include <string>

namespace tarvio::data {

// A download stayed incomplete after its retries. The message is shown as it is.
class OfflineDownloadIncompleteException : public std::runtime_error {
 public:
  explicit OfflineDownloadIncompleteException(const std::string& message)
      : std::runtime_error(message) {}
  std::string message() const { return what(); }
};

}  // namespace tarvio::data
