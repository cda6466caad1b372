#pragma once

#include <stdexcept>
#include <string>

namespace tarvio::support {

// An operating-system call that failed, with its error number (errno; 28 is ENOSPC everywhere).
class OsError : public std::runtime_error {
 public:
  OsError(int code, const std::string& message)
      : std::runtime_error("OsError: " + message + " (errno " + std::to_string(code) + ")"),
        m_code(code) {}
  int code() const { return m_code; }

 private:
  int m_code;
};

}  // namespace tarvio::support
