#pragma once

#include <exception>
#include <optional>
#include <string>

#include <QString>

#include "support/http/http_request.h"
#include "support/http/http_response.h"

namespace tarvio::support::http {

// What went wrong with a request.
enum class HttpErrorKind {
  connectionTimeout,  // no connection (or no request sent) within the connect time-out
  sendTimeout,
  receiveTimeout,  // no answer byte within the receive time-out
  badCertificate,  // TLS handshake or certificate refused
  badResponse,     // an answer whose status the request does not accept
  cancelled,
  connectionError,  // refused, reset, host not found
  tooLarge,         // the answer body passed the request's size cap
  unknown,          // among others: a body whose content encoding does not decode
};

// The one error of the HTTP client. It keeps the request (whose address may hold credentials),
// the answer when there was one, and the lower-level error when there was one (a SocketError,
// a TlsError, or what an error interceptor put there). what() is a fixed text per kind with the
// status and our own message, and never names the address; message() is set only where our own
// code chose a text (a cancel reason, a refused redirect, an interceptor's message).
class HttpError : public std::exception {
 public:
  HttpError(HttpErrorKind kind, HttpRequest request, std::optional<HttpResponse> response = {},
            std::exception_ptr inner = {}, QString message = {});

  HttpErrorKind kind() const { return m_kind; }
  const HttpRequest& request() const { return m_request; }
  const std::optional<HttpResponse>& response() const { return m_response; }
  std::optional<int> statusCode() const;
  std::exception_ptr inner() const { return m_inner; }
  const QString& message() const { return m_message; }
  const char* what() const noexcept override { return m_what.c_str(); }

  // True when the inner error is of type E.
  template <typename E>
  bool innerIs() const {
    if (!m_inner) return false;
    try {
      std::rethrow_exception(m_inner);
    } catch (const E&) {
      return true;
    } catch (...) {
      return false;
    }
  }

  static const char* kindName(HttpErrorKind kind);

 private:
  HttpErrorKind m_kind;
  HttpRequest m_request;
  std::optional<HttpResponse> m_response;
  std::exception_ptr m_inner;
  QString m_message;
  std::string m_what;
};

}  // namespace tarvio::support::http
