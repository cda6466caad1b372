#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "support/errors/os_error.h"

namespace tarvio::support {

enum class FileSystemFailure { other, accessDenied, alreadyExists, notFound };

// A file or folder operation that failed; carries the operating-system error when there was one.
class FileSystemError : public std::runtime_error {
 public:
  FileSystemError(FileSystemFailure failure, const std::string& message,
                  std::optional<OsError> osError = std::nullopt)
      : std::runtime_error("FileSystemError: " + message),
        m_failure(failure),
        m_osError(std::move(osError)) {}
  FileSystemFailure failure() const { return m_failure; }
  const std::optional<OsError>& osError() const { return m_osError; }

 private:
  FileSystemFailure m_failure;
  std::optional<OsError> m_osError;
};

}  // namespace tarvio::support
