#pragma once

#include <cstdint>
#include <functional>
#include <map>

namespace tarvio::support::state {

// A listenable: listeners run, in the order they were added, on every notifyListeners().
// Listeners may remove themselves (or others) while being called. UI thread only.
class ChangeNotifier {
 public:
  using ListenerId = std::uint64_t;

  ChangeNotifier() = default;
  ChangeNotifier(const ChangeNotifier&) = delete;
  ChangeNotifier& operator=(const ChangeNotifier&) = delete;
  virtual ~ChangeNotifier() = default;

  ListenerId addListener(std::function<void()> listener);
  void removeListener(ListenerId id);
  bool hasListeners() const { return !m_listeners.empty(); }

 protected:
  void notifyListeners();

 private:
  std::map<ListenerId, std::function<void()>> m_listeners;
  ListenerId m_nextId = 1;
};

}  // namespace tarvio::support::state
