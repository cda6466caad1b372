#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace tarvio::panel {

// The operator panel answered but refused, or gave a body that cannot be used. The message is
// the panel's own (or a fixed text); it never holds the device token or the application key.
class PanelSyncApiException : public std::runtime_error {
 public:
  explicit PanelSyncApiException(std::string message, std::optional<std::string> code = {})
      : std::runtime_error(message), m_message(std::move(message)), m_code(std::move(code)) {}

  const std::string& message() const { return m_message; }
  const std::optional<std::string>& code() const { return m_code; }

 private:
  std::string m_message;
  std::optional<std::string> m_code;
};

}  // namespace tarvio::panel
