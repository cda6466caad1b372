#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QEvent>
#include <QKeyEvent>

#include "support/coro/life_token.h"
#include "support/time/clock.h"

namespace tarvio::ui {

enum class KeyPhase { press, repeat, release };

// One key event as a hold sees it.
struct KeyStroke {
  int key = 0;
  Qt::KeyboardModifiers modifiers;
  KeyPhase phase = KeyPhase::press;
  // When it happened: for a release, the real release, not the moment it was given out.
  std::int64_t atMs = 0;
  // Since the first press of the hold.
  std::int64_t heldMs = 0;
};

// Turns key events into press, repeat and release. X11 sends a held key as release/press pairs
// and Qt marks a pair as auto-repeat only when the press is already queued, so a release is
// held back: a press of the same key within kPairGap makes it a repeat, otherwise it is given
// out as the release once the gap has passed. A hold runs from its first press.
// UI thread only.
class KeyPhaseTracker {
 public:
  static constexpr std::chrono::milliseconds kPairGap{30};

  // Answers whether the stroke was consumed.
  using Handler = std::function<bool(const KeyStroke&)>;
  // Runs the action once after the delay; empty: a single-shot timer of the event loop.
  using Scheduler = std::function<void(std::chrono::milliseconds, std::function<void()>)>;

  explicit KeyPhaseTracker(Handler handler, const support::Clock& clock = support::Clock::steady(),
                           Scheduler scheduler = {});
  ~KeyPhaseTracker();
  KeyPhaseTracker(const KeyPhaseTracker&) = delete;
  KeyPhaseTracker& operator=(const KeyPhaseTracker&) = delete;

  // Answers whether the event is consumed. A release held back answers for its hold: consumed
  // when the hold's press was.
  bool feed(const QKeyEvent& event);
  bool feed(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, bool autoRepeat);
  // Gives out every held-back release older than the pair gap (the scheduler calls this).
  void flushDue();
  // Forgets every hold without giving out releases (focus left, screen closed).
  void reset();
  bool isHeld(int key) const;

 private:
  struct Hold {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    std::int64_t firstPressMs = 0;
    std::int64_t releasedAtMs = -1;  // -1: still down
    bool consumed = false;
  };

  Hold* holdOf(int key);
  bool deliver(const Hold& hold, KeyPhase phase, std::int64_t atMs);
  void scheduleFlush();

  Handler m_handler;
  const support::Clock& m_clock;
  Scheduler m_scheduler;
  std::vector<Hold> m_holds;
  support::LifeToken m_alive;
};

}  // namespace tarvio::ui
