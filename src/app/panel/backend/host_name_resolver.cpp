#include "panel/backend/host_name_resolver.h"

#include <QHostInfo>

namespace tarvio::panel {

int SystemHostNameResolver::lookup(const QString& host, Done done) {
  return QHostInfo::lookupHost(host, &m_context, [done = std::move(done)](const QHostInfo& info) {
    HostLookupResult result;
    const QList<QHostAddress> addresses = info.addresses();
    if (info.error() != QHostInfo::NoError) {
      result.error = info.errorString();
    } else if (addresses.isEmpty()) {
      result.error = QStringLiteral("No address for the host");
    } else {
      result.addresses.assign(addresses.begin(), addresses.end());
    }
    done(std::move(result));
  });
}

void SystemHostNameResolver::cancel(int id) { QHostInfo::abortHostLookup(id); }

}  // namespace tarvio::panel
