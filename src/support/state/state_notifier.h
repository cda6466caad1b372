#pragma once

#include <utility>

#include "support/state/change_notifier.h"

namespace tarvio::support::state {

// Holds an immutable state value that is replaced whole. Every assignment notifies, even of an
// equal value: states need no equality of their own.
template <typename S>
class StateNotifier : public ChangeNotifier {
 public:
  using State = S;

  explicit StateNotifier(S initial) : m_state(std::move(initial)) {}

  const S& state() const { return m_state; }

 protected:
  void setState(S next) {
    m_state = std::move(next);
    notifyListeners();
  }

 private:
  S m_state;
};

// The notifier of a state provider: anyone holding it may replace the state.
template <typename S>
class StateController : public StateNotifier<S> {
 public:
  using StateNotifier<S>::StateNotifier;

  void set(S next) { this->setState(std::move(next)); }
  template <typename F>
  void update(F&& change) {
    this->setState(change(this->state()));
  }
};

}  // namespace tarvio::support::state
