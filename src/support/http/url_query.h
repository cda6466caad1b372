#pragma once

#include <utility>
#include <vector>

#include <QString>
#include <QUrl>

namespace tarvio::support::http {

// The address with its query replaced by these parameters, each key and value percent-encoded
// whole (so "&", "=", "+" and "#" in outside text stay part of their value).
QUrl withQuery(const QUrl& address, const std::vector<std::pair<QString, QString>>& parameters);

}  // namespace tarvio::support::http
