/*
 * Normalises, collects and checks server addresses as text, without opening them.
 */
#include "data/config/address_list.h"

#include <algorithm>

#include <QString>
#include <QUrl>

namespace tarvio::data {

std::string withoutTrailingSlashes(std::string_view address) {
  while (!address.empty() && address.back() == '/') address.remove_suffix(1);
  return std::string(address);
}

void appendUnique(std::vector<std::string>& list, std::string address) {
  if (std::find(list.begin(), list.end(), address) == list.end())
    list.push_back(std::move(address));
}

bool isHttpAddress(std::string_view address) {
  const QUrl url(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())),
                 QUrl::StrictMode);
  // A relative address such as "movies/a" can parse as a valid QUrl, so the host is checked as
  // well.
  if (!url.isValid() || url.host().isEmpty()) return false;
  const QString scheme = url.scheme().toLower();
  return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

}  // namespace tarvio::data
