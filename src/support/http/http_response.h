#pragma once

#include <memory>
#include <optional>

#include <QByteArray>
#include <QString>
#include <QUrl>

#include "support/http/http_headers.h"

namespace tarvio::support::http {

class HttpBodyStream;

// An answer: its status, headers and body (buffered mode) or body stream (streamed mode).
struct HttpResponse {
  int status = 0;
  QUrl url;  // the address that answered, after any redirects followed
  HttpHeaders headers;
  QByteArray body;
  std::shared_ptr<HttpBodyStream> stream;

  // True when the Content-Type names JSON: application/json, text/json or any "+json" type.
  bool declaresJson() const;
  // The body as UTF-8 text; malformed sequences become replacement characters.
  QString text() const;
};

}  // namespace tarvio::support::http
