#pragma once

#include <cstdint>
#include <map>

namespace tarvio::live {

// How far one Up or Down moves a remote-driven list: one row, or while the key is held (and the
// list allows it) 1, 3 or 5 rows by the time since that key's latest press.
class HeldKeySteps {
 public:
  // A press (not a repeat) starts the hold of that key.
  void pressed(int key, std::int64_t nowMs) { m_pressedAt[key] = nowMs; }
  // A release ends the hold: a later repeat without a new press moves one row.
  void released(int key) { m_pressedAt.erase(key); }
  int step(int key, bool repeat, bool holdAcceleration, std::int64_t nowMs) const;

 private:
  std::map<int, std::int64_t> m_pressedAt;
};

}  // namespace tarvio::live
