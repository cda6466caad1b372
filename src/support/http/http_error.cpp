/*
 * Builds the text and status view of the HTTP client's one error type. The constructor takes over
 * all parts and composes the what() text once, so what() can later hand out a pointer into a
 * stored string without allocating or throwing.
 */
#include "support/http/http_error.h"

#include <utility>

namespace tarvio::support::http {

HttpError::HttpError(HttpErrorKind kind, HttpRequest request, std::optional<HttpResponse> response,
                     std::exception_ptr inner, QString message)
    : m_kind(kind),
      m_request(std::move(request)),
      m_response(std::move(response)),
      m_inner(std::move(inner)),
      m_message(std::move(message)) {
  // Only this error's own copy of the answer lets go of the stream.
  if (m_response) m_response->stream.reset();  // an error never holds a live transfer
  m_what = std::string("HTTP ") + kindName(m_kind);
  // With kind badResponse, status 404 and no message the text is "HTTP bad response (status 404)".
  if (const auto status = statusCode()) m_what += " (status " + std::to_string(*status) + ")";
  if (!m_message.isEmpty()) m_what += ": " + m_message.toStdString();
}

std::optional<int> HttpError::statusCode() const {
  // A response with status 0 counts as having no status.
  if (!m_response || m_response->status <= 0) return std::nullopt;
  return m_response->status;
}

const char* HttpError::kindName(HttpErrorKind kind) {
  switch (kind) {
    case HttpErrorKind::connectionTimeout:
      return "connection timeout";
    case HttpErrorKind::sendTimeout:
      return "send timeout";
    case HttpErrorKind::receiveTimeout:
      return "receive timeout";
    case HttpErrorKind::badCertificate:
      return "bad certificate";
    case HttpErrorKind::badResponse:
      return "bad response";
    case HttpErrorKind::cancelled:
      return "cancelled";
    case HttpErrorKind::connectionError:
      return "connection error";
    case HttpErrorKind::tooLarge:
      return "answer too large";
    case HttpErrorKind::unknown:
      return "unknown error";
  }
  // Reached only by a value outside the enumerators.
  return "unknown error";
}

}  // namespace tarvio::support::http
