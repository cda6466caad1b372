#pragma once

#include <stdexcept>
#include <string>

namespace tarvio::support {

enum class TlsFailure { other, handshake, certificate };

// A failed TLS session: the handshake did not complete or the peer's certificate was refused.
class TlsError : public std::runtime_error {
 public:
  TlsError(TlsFailure failure, const std::string& message)
      : std::runtime_error("TlsError: " + message), m_failure(failure) {}
  TlsFailure failure() const { return m_failure; }

 private:
  TlsFailure m_failure;
};

}  // namespace tarvio::support
