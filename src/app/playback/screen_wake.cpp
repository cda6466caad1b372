/*
 * Notes each wanted state in call order; the coroutine awaits nothing.
 */
#include "playback/screen_wake.h"

#include <QCoro/QCoroTask>

namespace tarvio::playback {

QCoro::Task<void> RecordingScreenWake::setPlaybackAwake(bool awake) {
  m_requests.push_back(awake);
  co_return;
}

}  // namespace tarvio::playback
