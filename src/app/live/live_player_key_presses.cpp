/*
 * Feeds raw key events to the tracker, whose delayed releases run on the one timer handle kept
 * here, and measures OK and Back holds from press times noted by the caller.
 */
#include "live/live_player_key_presses.h"

#include <utility>

namespace tarvio::live {

LivePlayerKeyPresses::LivePlayerKeyPresses(ui::KeyPhaseTracker::Handler handler,
                                           const support::Clock& clock, OneShotTimers timers)
    : m_timers(std::move(timers)),
      m_tracker(std::move(handler), clock,
                [this](std::chrono::milliseconds after, std::function<void()> action) {
                  m_releaseTimer = m_timers(after, std::move(action));
                }) {}

bool LivePlayerKeyPresses::feed(bool press, int key, int modifiers, bool autoRepeat) {
  return m_tracker.feed(press ? QEvent::KeyPress : QEvent::KeyRelease, key,
                        Qt::KeyboardModifiers(modifiers), autoRepeat);
}

void LivePlayerKeyPresses::focusLeft() {
  m_tracker.reset();
  m_okDownAt.reset();
  m_backDownAt.reset();
}

LivePlayerKeyPresses::Hold LivePlayerKeyPresses::end(std::optional<std::int64_t>& downAt,
                                                     std::int64_t atMs) {
  // Taking the time out ends the hold, so a second release gives none.
  const std::optional<std::int64_t> since = std::exchange(downAt, std::nullopt);
  if (!since) return Hold::none;
  // Pressed at 1000 and released at 1499 is brief, at 1500 held.
  return atMs - *since >= kLongPress.count() ? Hold::held : Hold::brief;
}

}  // namespace tarvio::live
