#pragma once

#include <stdexcept>
#include <string>

namespace tarvio::settings {

// A rollback to a kept package cannot be carried out.
class OtaRollbackException : public std::runtime_error {
 public:
  explicit OtaRollbackException(const std::string& message) : std::runtime_error(message) {}
  std::string message() const { return what(); }
};

}  // namespace tarvio::settings
