/*
 * Ends waits early by restarting their listed timers with a zero delay.
 */
#include "playback/timer_delay_end.h"

#include <chrono>

#include <QTimer>

namespace tarvio::playback {

void TimerDelayEnd::end() {
  m_ended = true;
  for (QTimer* timer : m_timers) timer->start(std::chrono::milliseconds(0));
}

}  // namespace tarvio::playback
