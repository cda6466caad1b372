/*
 * Tests parsed URLs, and turns raw panel text into either a tested URL or an empty one.
 */
#include "ui/images/tv_picture_address.h"

namespace tarvio::ui {

bool TvPictureAddress::isLoadable(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && !url.host().isEmpty() &&
         (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QUrl TvPictureAddress::loadable(const QString& address) {
  // Strict mode makes malformed text an invalid URL instead of repairing it.
  const QUrl url(address.trimmed(), QUrl::StrictMode);
  return isLoadable(url) ? url : QUrl();
}

}  // namespace tarvio::ui
