#pragma once

#include <stdexcept>
#include <string>

namespace tarvio::data {

// A series' episodes could not be loaded. The message is Romanian and shown as it is.
class SeriesInfoLoadException : public std::runtime_error {
 public:
  explicit SeriesInfoLoadException(const std::string& message) : std::runtime_error(message) {}
  std::string message() const { return what(); }
};

}  // namespace tarvio::data
