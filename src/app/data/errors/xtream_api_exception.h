#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace tarvio::data {

// What kind of failure a player API call met; it chooses the text and code shown to the user.
enum class XtreamFailureKind { auth, content, network };

// The one error of the panel's player API client (the panel access subsystem raises it; it is
// declared here, beside UserFacingError, which must recognise it). The message is one of the
// client's fixed Romanian texts and never holds an address.
class XtreamApiException : public std::runtime_error {
 public:
  XtreamApiException(const std::string& message, std::optional<int> statusCode,
                     XtreamFailureKind kind)
      : std::runtime_error(message), m_statusCode(statusCode), m_kind(kind) {}

  std::string message() const { return what(); }
  // The HTTP status, set only when the failure came with an HTTP answer.
  std::optional<int> statusCode() const { return m_statusCode; }
  XtreamFailureKind kind() const { return m_kind; }

 private:
  std::optional<int> m_statusCode;
  XtreamFailureKind m_kind;
};

}  // namespace tarvio::data
