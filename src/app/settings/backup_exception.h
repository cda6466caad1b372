#pragma once

#include <stdexcept>
#include <string>

namespace tarvio::settings {

// A backup file that cannot be written or restored; the text is the user's ("backup.json
// invalid"), shown after "Exception: ".
class BackupException : public std::runtime_error {
 public:
  explicit BackupException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace tarvio::settings
