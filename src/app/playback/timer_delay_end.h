#pragma once

#include <set>

class QTimer;

namespace tarvio::playback {

// The end of one owner's waits of timerDelay(end): end() ends each wait under way on the next
// turn of the event loop and makes later ones wait one turn only, so the steps of the owner's
// players (a preview's start, its sound checks) see it gone and finish when the owner goes, not
// only at the program's exit. Held in a shared_ptr by the owner and its waits. UI thread only.
class TimerDelayEnd {
 public:
  void end();
  bool ended() const { return m_ended; }

  // A wait's timer, listed while it waits.
  void add(QTimer* timer) { m_timers.insert(timer); }
  void remove(QTimer* timer) { m_timers.erase(timer); }

 private:
  bool m_ended = false;
  std::set<QTimer*> m_timers;
};

}  // namespace tarvio::playback
