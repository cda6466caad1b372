/*
 * Joins two independent wishes into one hold: a real change of either goes through apply(), which
 * passes on the combined answer, restarts or drops the timer and tells the listeners. If playback
 * ends while browsing still wants the screen on, the hold simply stays.
 */
#include "frame/device/screen_wake_service.h"

#include <utility>

#include <QCoro/QCoroTask>

namespace tarvio::frame {

ScreenWakeService::ScreenWakeService() = default;
ScreenWakeService::~ScreenWakeService() = default;

QCoro::Task<void> ScreenWakeService::setPlaybackAwake(bool awake) {
  if (awake != m_playback) {
    m_playback = awake;
    apply();
  }
  co_return;
}

QCoro::Task<void> ScreenWakeService::setBrowseAwake(bool awake) {
  if (awake != m_browse) {
    m_browse = awake;
    apply();
  }
  co_return;
}

QCoro::Task<void> ScreenWakeService::reapply() {
  if (m_hold && awake()) m_hold->hold(true);
  co_return;
}

void ScreenWakeService::setHold(std::unique_ptr<support::device::ScreenSaverHold> hold) {
  // The old hold lets go before it is replaced; the new one takes over at once if the screen is
  // wanted on.
  if (m_hold) m_hold->hold(false);
  m_hold = std::move(hold);
  if (m_hold && awake()) m_hold->hold(true);
}

void ScreenWakeService::apply() {
  if (m_hold) m_hold->hold(awake());
  if (awake()) {
    // A fresh timer each time: the period starts again from the latest change.
    m_timer = std::make_unique<QTimer>();
    m_timer->setInterval(kReapplyInterval);
    // The bare `this` relies on the timer being a member that dies with the service.
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] { reapply(); });
    m_timer->start();
    ++m_timerStarts;
  } else {
    m_timer.reset();
  }
  notifyListeners();
}

}  // namespace tarvio::frame
