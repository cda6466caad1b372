#include "ui/keys/key_phase_tracker.h"

#include <algorithm>

#include <QTimer>

namespace tarvio::ui {

KeyPhaseTracker::KeyPhaseTracker(Handler handler, const support::Clock& clock, Scheduler scheduler)
    : m_handler(std::move(handler)), m_clock(clock), m_scheduler(std::move(scheduler)) {
  if (!m_scheduler) {
    m_scheduler = [](std::chrono::milliseconds delay, std::function<void()> action) {
      QTimer::singleShot(delay, std::move(action));
    };
  }
}

KeyPhaseTracker::~KeyPhaseTracker() { m_alive.end(); }

bool KeyPhaseTracker::feed(const QKeyEvent& event) {
  return feed(event.type(), event.key(), event.modifiers(), event.isAutoRepeat());
}

bool KeyPhaseTracker::feed(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                           bool autoRepeat) {
  const std::int64_t now = m_clock.nowMs();
  // A release whose gap has passed ends its hold before anything newer is read.
  flushDue();
  Hold* hold = holdOf(key);
  if (type == QEvent::KeyRelease) {
    if (!hold) {
      // A release of a press this tracker never saw (focus came during the hold).
      const Hold lone{key, modifiers, now, now, false};
      return deliver(lone, KeyPhase::release, now);
    }
    if (autoRepeat) return hold->consumed;  // the release half of a marked pair
    hold->releasedAtMs = now;
    scheduleFlush();
    return hold->consumed;
  }
  if (type != QEvent::KeyPress) return false;
  if (hold) {
    // A marked repeat, a press within the gap after a release, or a second press without a
    // release in between: all go on with the hold.
    hold->releasedAtMs = -1;
    hold->modifiers = modifiers;
    const bool consumed = deliver(*hold, KeyPhase::repeat, now);
    if (Hold* still = holdOf(key)) still->consumed = still->consumed || consumed;
    return consumed;
  }
  m_holds.push_back(Hold{key, modifiers, now, -1, false});
  // A marked repeat without a known press: the hold began before this tracker saw it.
  const KeyPhase phase = autoRepeat ? KeyPhase::repeat : KeyPhase::press;
  const Hold started = m_holds.back();
  const bool consumed = deliver(started, phase, now);
  if (Hold* still = holdOf(key)) still->consumed = consumed;
  return consumed;
}

void KeyPhaseTracker::flushDue() {
  const std::int64_t now = m_clock.nowMs();
  const auto gap = kPairGap.count();
  // Oldest release first; each emit may change the list.
  for (;;) {
    auto due = std::find_if(m_holds.begin(), m_holds.end(), [&](const Hold& hold) {
      return hold.releasedAtMs >= 0 && now - hold.releasedAtMs > gap;
    });
    if (due == m_holds.end()) return;
    const Hold ended = *due;
    m_holds.erase(due);
    deliver(ended, KeyPhase::release, ended.releasedAtMs);
  }
}

void KeyPhaseTracker::reset() { m_holds.clear(); }

bool KeyPhaseTracker::isHeld(int key) const {
  return std::any_of(m_holds.begin(), m_holds.end(),
                     [key](const Hold& hold) { return hold.key == key; });
}

KeyPhaseTracker::Hold* KeyPhaseTracker::holdOf(int key) {
  auto found = std::find_if(m_holds.begin(), m_holds.end(),
                            [key](const Hold& hold) { return hold.key == key; });
  return found == m_holds.end() ? nullptr : &*found;
}

bool KeyPhaseTracker::deliver(const Hold& hold, KeyPhase phase, std::int64_t atMs) {
  if (!m_handler) return false;
  const KeyStroke stroke{hold.key, hold.modifiers, phase, atMs, atMs - hold.firstPressMs};
  return m_handler(stroke);
}

void KeyPhaseTracker::scheduleFlush() {
  // One past the gap: a press exactly kPairGap after the release is still a repeat.
  const support::LifeToken::Watch alive = m_alive.watch();
  m_scheduler(kPairGap + std::chrono::milliseconds(1), [this, alive] {
    if (alive.alive()) flushDue();
  });
}

}  // namespace tarvio::ui
