/*
 * Turns a platform look-up answer into addresses or an error text, then passes it on; an answer
 * without addresses counts as a failure too.
 */
#include "panel/backend/host_lookup_answer.h"

namespace tarvio::panel {

HostLookupAnswer::HostLookupAnswer(HostNameResolver::Done done, std::function<void()> finished)
    : m_done(std::move(done)), m_finished(std::move(finished)) {}

void HostLookupAnswer::deliver(const QHostInfo& info) {
  HostLookupResult result;
  const QList<QHostAddress> addresses = info.addresses();
  if (info.error() != QHostInfo::NoError) {
    result.error = info.errorString();
  } else if (addresses.isEmpty()) {
    result.error = QStringLiteral("No address for the host");
  } else {
    result.addresses.assign(addresses.begin(), addresses.end());
  }
  // Taken out first: the resolver deletes this object once it has forgotten it.
  auto done = std::move(m_done);
  auto finished = std::move(m_finished);
  // Runs before done, so a callback that starts or cancels a look-up finds this one already
  // forgotten.
  finished();
  done(std::move(result));
}

}  // namespace tarvio::panel
