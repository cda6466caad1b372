#include "support/state/change_notifier.h"

#include <vector>

namespace tarvio::support::state {

ChangeNotifier::ListenerId ChangeNotifier::addListener(std::function<void()> listener) {
  const ListenerId id = m_nextId++;
  m_listeners.emplace(id, std::move(listener));
  return id;
}

void ChangeNotifier::removeListener(ListenerId id) { m_listeners.erase(id); }

void ChangeNotifier::notifyListeners() {
  // A listener may add or remove listeners: walk a snapshot of the ids, skip removed ones.
  std::vector<ListenerId> ids;
  ids.reserve(m_listeners.size());
  for (const auto& [id, _] : m_listeners) ids.push_back(id);
  for (ListenerId id : ids) {
    auto it = m_listeners.find(id);
    if (it == m_listeners.end()) continue;
    auto listener = it->second;  // a copy: the listener may remove itself
    listener();
  }
}

}  // namespace tarvio::support::state
