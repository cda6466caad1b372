/*
 * Gathers the names of changed sections and turns a burst of changes into one due push. Marks of
 * synced sections restart one shared single-shot timer, and its end counts the push and runs the
 * handler if one is set. The names stay recorded until clear().
 */
#include "settings/user_sync_mark_recorder.h"

#include <QTimer>

#include "settings/user_sync_mark_dirty.h"

namespace tarvio::settings {

UserSyncMarkRecorder& UserSyncMarkRecorder::instance() {
  // Never destroyed: its timer must not outlive the application object at exit.
  static auto* recorder = new UserSyncMarkRecorder();
  return *recorder;
}

UserSyncMarkRecorder::UserSyncMarkRecorder(std::chrono::milliseconds pushDelay)
    : m_pushDelay(pushDelay) {}

UserSyncMarkRecorder::~UserSyncMarkRecorder() = default;

void UserSyncMarkRecorder::markDirty(std::string_view section) {
  if (!isUserSyncSection(section)) return;
  ++m_markCount;
  if (m_marked.find(section) == m_marked.end()) m_marked.emplace(section);
  if (!m_timer) {
    m_timer = std::make_unique<QTimer>();
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);  // the push follows the last change by the delay
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] { onTimeout(); });
  }
  // Starting a running timer restarts it: with a delay of 7000 ms, changes at 0 and 5000 give one
  // push at 12000.
  m_timer->start(m_pushDelay);
}

void UserSyncMarkRecorder::clear() {
  m_marked.clear();
  m_markCount = 0;
  m_pushesDue = 0;
  if (m_timer) m_timer->stop();
}

bool UserSyncMarkRecorder::pushScheduled() const { return m_timer && m_timer->isActive(); }

std::chrono::milliseconds UserSyncMarkRecorder::pushRemaining() const {
  if (!pushScheduled()) return std::chrono::milliseconds(0);
  return m_timer->remainingTimeAsDuration();
}

void UserSyncMarkRecorder::onTimeout() {
  // Counted before the handler runs, so a handler that calls clear() leaves the count at zero.
  ++m_pushesDue;
  if (m_pushHandler) m_pushHandler();
}

}  // namespace tarvio::settings
