/*
 * Fills in plain request values; nothing is sent here.
 */
#include "support/http/http_request.h"

#include <utility>

namespace tarvio::support::http {

HttpRequest HttpRequest::get(const QUrl& url, RequestOptions options) {
  HttpRequest request;
  request.url = url;
  request.options = std::move(options);
  return request;
}

// With 100 and 199 the value is "bytes=100-199", with 100 alone "bytes=100-"; set() replaces an
// earlier range.
void HttpRequest::setRange(std::int64_t from, std::optional<std::int64_t> to) {
  QByteArray value = "bytes=" + QByteArray::number(static_cast<qint64>(from)) + "-";
  if (to) value += QByteArray::number(static_cast<qint64>(*to));
  headers.set("Range", value);
}

}  // namespace tarvio::support::http
