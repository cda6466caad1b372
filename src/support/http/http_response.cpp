/*
 * Interprets an answer's type header and body.
 */
#include "support/http/http_response.h"

namespace tarvio::support::http {

bool HttpResponse::declaresJson() const {
  const auto contentType = headers.value("Content-Type");
  if (!contentType) return false;
  // Parameters and case are dropped first: "Application/JSON; charset=utf-8" compares as
  // "application/json".
  const QByteArray mime = contentType->split(';').first().trimmed().toLower();
  return mime == "application/json" || mime == "text/json" || mime.endsWith("+json");
}

QString HttpResponse::text() const { return QString::fromUtf8(body); }

}  // namespace tarvio::support::http
