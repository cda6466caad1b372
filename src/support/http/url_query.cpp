/*
 * Encodes each key and value whole before QUrlQuery joins them, then sets the finished query on a
 * copy, so the caller's address stays as it was.
 */
#include "support/http/url_query.h"

#include <QUrlQuery>

namespace tarvio::support::http {

QUrl withQuery(const QUrl& address, const std::vector<std::pair<QString, QString>>& parameters) {
  QUrlQuery query;
  for (const auto& [key, value] : parameters) {
    query.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(key)),
                       QString::fromLatin1(QUrl::toPercentEncoding(value)));
  }
  QUrl url(address);
  url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
  return url;
}

}  // namespace tarvio::support::http
