#include "frame/common/serial_turns.h"

namespace tarvio::frame {

QCoro::Task<SerialTurns::Turn> SerialTurns::next() {
  if (m_busy) {
    auto wakeup = std::make_shared<support::Wakeup>();
    m_waiting.push_back(wakeup);
    co_await *wakeup;
  }
  m_busy = true;
  co_return Turn(this);
}

void SerialTurns::release() {
  if (m_waiting.empty()) {
    m_busy = false;
    return;
  }
  // The turn passes straight on, so no newcomer slips in before the waiter resumes.
  auto wakeup = m_waiting.front();
  m_waiting.pop_front();
  wakeup->notify();
}

}  // namespace tarvio::frame
