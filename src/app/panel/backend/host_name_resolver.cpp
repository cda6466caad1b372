#include "panel/backend/host_name_resolver.h"

#include "panel/backend/host_lookup_answer.h"

namespace tarvio::panel {

SystemHostNameResolver::SystemHostNameResolver() = default;
SystemHostNameResolver::~SystemHostNameResolver() {
  for (auto& [id, answer] : m_answers) QHostInfo::abortHostLookup(id);
}

int SystemHostNameResolver::lookup(const QString& host, Done done) {
  // The id is known only once the look-up is started; the answer comes queued, after this.
  auto id = std::make_shared<int>(-1);
  auto answer = std::make_unique<HostLookupAnswer>(std::move(done), [this, id] {
    const auto it = m_answers.find(*id);
    if (it == m_answers.end()) return;
    it->second.release()->deleteLater();
    m_answers.erase(it);
  });
  *id = QHostInfo::lookupHost(host, answer.get(), SLOT(deliver(QHostInfo)));
  m_answers.emplace(*id, std::move(answer));
  return *id;
}

void SystemHostNameResolver::cancel(int id) {
  QHostInfo::abortHostLookup(id);
  m_answers.erase(id);
}

}  // namespace tarvio::panel
