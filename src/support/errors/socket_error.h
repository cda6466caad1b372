#pragma once

#include <stdexcept>
#include <string>

namespace tarvio::support {

// A failure of the network connection itself (refused, reset, host not found). The text is a
// fixed description of the failure behind the class name ("SocketError: Connection refused"), as
// every platform error here is written, so it reads as technical and never holds an address.
class SocketError : public std::runtime_error {
 public:
  explicit SocketError(const std::string& message)
      : std::runtime_error("SocketError: " + message) {}
};

}  // namespace tarvio::support
