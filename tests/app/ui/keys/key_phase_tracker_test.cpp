/*
 * Checks how raw key presses and releases become strokes of the kinds press, repeat and release
 * when a held key arrives as many short pairs. A release is held back for a short gap: a press of
 * the same key within it turns the pair into a repeat, otherwise the release is given out with the
 * time it really happened. Most tests use a harness with a manual clock and its own timer list, so
 * that gaps are exact to the millisecond. The last test uses the real event loop instead.
 */
#include "ui/keys/key_phase_tracker.h"

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>

namespace tarvio::ui {
namespace {

using std::chrono::milliseconds;

// One synthesised event: at `atMs`, a press or release of `key`, marked as auto-repeat or not.
struct Event {
  std::int64_t atMs;
  QEvent::Type type;
  int key;
  // Becomes the event's auto-repeat flag. Unmarked pairs are the harder case, as only their timing
  // tells a repeat from a second tap.
  bool marked = false;
};

Event press(std::int64_t at, int key = Qt::Key_Return, bool marked = false) {
  return {at, QEvent::KeyPress, key, marked};
}
Event release(std::int64_t at, int key = Qt::Key_Return, bool marked = false) {
  return {at, QEvent::KeyRelease, key, marked};
}

std::string phaseName(KeyPhase phase) {
  switch (phase) {
    case KeyPhase::press:
      return "press";
    case KeyPhase::repeat:
      return "repeat";
    case KeyPhase::release:
      return "release";
  }
  // Reached only by a value outside the enumerators; it would show up as "?" in a compared string.
  return "?";
}

// Runs events through a tracker on a manual clock; the scheduler's flushes run when the clock
// passes their time, as an event-loop timer would.
class Harness {
 public:
  Harness()
      : m_tracker(
            [this](const KeyStroke& stroke) {
              m_strokes.push_back(stroke);
              return m_consume;
            },
            m_clock,
            [this](milliseconds delay, std::function<void()> action) {
              m_timers.push_back({m_clock.nowMs() + delay.count(), std::move(action)});
            }) {}

  void runUntil(std::int64_t atMs) {
    // Looks for the earliest timer afresh in each round, because an action may schedule another
    // one that is due before `atMs` too.
    for (;;) {
      auto next = std::min_element(m_timers.begin(), m_timers.end(),
                                   [](const Timer& a, const Timer& b) { return a.due < b.due; });
      // A timer due exactly at `atMs` runs before the event sent for that time. A press right at
      // the end of the gap therefore still finds its hold only if the tracker has not yet given
      // out the release.
      if (next == m_timers.end() || next->due > atMs) break;
      m_clock.set(std::max(m_clock.nowMs(), next->due));
      // Moved out and erased before the call: an action that schedules again would grow the vector
      // and make `next` invalid.
      auto action = std::move(next->action);
      m_timers.erase(next);
      action();
    }
    // The maximum keeps the clock from going back when a time already passed is asked for.
    m_clock.set(std::max(m_clock.nowMs(), atMs));
  }

  // Lets earlier timers fire first, then returns the tracker's answer, that is, whether the key
  // was consumed.
  bool send(const Event& event) {
    runUntil(event.atMs);
    const QKeyEvent qt(event.type, event.key, Qt::NoModifier, QString(), event.marked);
    return m_tracker.feed(qt);
  }

  // "press@0 repeat@40 release@1200/1200": phase@when, and the hold for releases.
  std::string strokes() const {
    std::string text;
    for (const KeyStroke& stroke : m_strokes) {
      if (!text.empty()) text += ' ';
      text += phaseName(stroke.phase) + '@' + std::to_string(stroke.atMs);
      // Return is left unmarked to keep the strings short; a digit key shows its own number, so
      // Qt::Key_1 becomes "#1".
      if (stroke.key != Qt::Key_Return) text += '#' + std::to_string(stroke.key - Qt::Key_0);
      if (stroke.phase == KeyPhase::release) text += '/' + std::to_string(stroke.heldMs);
    }
    return text;
  }

  std::size_t repeats() const {
    return std::count_if(m_strokes.begin(), m_strokes.end(),
                         [](const KeyStroke& s) { return s.phase == KeyPhase::repeat; });
  }

  KeyPhaseTracker& tracker() { return m_tracker; }
  void setConsume(bool consume) { m_consume = consume; }

 private:
  struct Timer {
    std::int64_t due;
    std::function<void()> action;
  };
  support::ManualClock m_clock{0};
  std::vector<KeyStroke> m_strokes;
  std::vector<Timer> m_timers;
  bool m_consume = true;
  // Declared last, so the clock and the lists its callbacks use exist before it is built and are
  // destroyed after it.
  KeyPhaseTracker m_tracker;
};

struct SequenceCase {
  const char* name;
  std::vector<Event> events;
  // Must lie past the gap after the last event, or the final release would still be held back and
  // missing from the text.
  std::int64_t settleAt;
  std::string expected;
};

// GoogleTest finds this by the argument's namespace and prints the case's name in place of its raw
// bytes.
void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class KeyPhaseSequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(KeyPhaseSequence, GivesPressRepeatAndTheRealRelease) {
  Harness harness;
  for (const Event& event : GetParam().events) harness.send(event);
  harness.runUntil(GetParam().settleAt);
  EXPECT_EQ(harness.strokes(), GetParam().expected);
}

const int kDigit1 = Qt::Key_1;
const int kDigit2 = Qt::Key_2;

// The gap is 30 ms, end included: released at 100, a press at 130 is a repeat, while one at 131 is
// a second tap, held 200 - 131 = 69 ms. Strokes are listed in the order they are given out, not by
// time: key 1's release of 100 comes after key 2's press at 110 because it had to wait for the
// gap, yet it keeps its own time. A release without a known press counts as held for 0 ms.
INSTANTIATE_TEST_SUITE_P(
    Sequences, KeyPhaseSequence,
    ::testing::Values(SequenceCase{"Tap", {press(0), release(120)}, 500, "press@0 release@120/120"},
                      SequenceCase{"UnmarkedPairBecomesARepeat",
                                   {press(0), release(500), press(501), release(540), press(570),
                                    release(700)},
                                   1000,
                                   "press@0 repeat@501 repeat@570 release@700/700"},
                      SequenceCase{"MarkedPairIsARepeat",
                                   {press(0), release(500, Qt::Key_Return, true),
                                    press(500, Qt::Key_Return, true), release(650)},
                                   1000,
                                   "press@0 repeat@500 release@650/650"},
                      SequenceCase{"PressExactlyAtTheGapIsStillARepeat",
                                   {press(0), release(100), press(130), release(200)},
                                   1000,
                                   "press@0 repeat@130 release@200/200"},
                      SequenceCase{"PressAfterTheGapIsASecondTap",
                                   {press(0), release(100), press(131), release(200)},
                                   1000,
                                   "press@0 release@100/100 press@131 release@200/69"},
                      SequenceCase{"AnotherKeyWithinTheGapDoesNotJoinTheHold",
                                   {press(0, kDigit1), release(100, kDigit1), press(110, kDigit2),
                                    release(150, kDigit2)},
                                   1000,
                                   "press@0#1 press@110#2 release@100#1/100 release@150#2/40"},
                      SequenceCase{"ReleaseOfAnUnseenPress", {release(40)}, 1000, "release@40/0"},
                      SequenceCase{"MarkedRepeatOfAnUnseenPressStartsAHoldWithoutAPress",
                                   {press(0, Qt::Key_Return, true), release(80)},
                                   1000,
                                   "repeat@0 release@80/80"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyPhaseTracker, OkHeldAsUnmarkedPairsEvery40msIsOneHoldEndingAtTheRealRelease) {
  Harness harness;
  harness.send(press(0));
  // X11 auto-repeat: a release and, 1 ms later, a press, every 40 ms, never marked.
  std::int64_t at = 40;
  // Pairs start at 40, 80 and so on up to 1160, which makes 29; each release is followed by a
  // press 1 ms later, so each pair is one repeat.
  for (; at < 1200; at += 40) {
    harness.send(release(at));
    harness.send(press(at + 1));
  }
  harness.send(release(1200));
  harness.runUntil(5000);
  EXPECT_EQ(harness.repeats(), 29u);
  const std::string text = harness.strokes();
  EXPECT_EQ(text.substr(0, 8), "press@0 ");
  // The last 18 characters are exactly this text. The hold is counted from the first press at 0,
  // not from the last repeat at 1161.
  EXPECT_EQ(text.substr(text.size() - 18), " release@1200/1200") << text;
}

TEST(KeyPhaseTracker, AHeldBackReleaseAnswersAsItsPressWasAnswered) {
  Harness harness;
  harness.setConsume(false);
  EXPECT_FALSE(harness.send(press(0)));
  EXPECT_FALSE(harness.send(release(100)));
  // Gives out the first release, so that the press at 300 starts a new hold with an answer of its
  // own.
  harness.runUntil(200);
  harness.setConsume(true);
  EXPECT_TRUE(harness.send(press(300)));
  harness.setConsume(false);
  // The release must be answered at once, though its stroke is given out later. The handler would
  // now say false, so true can only come from the answer kept since the press.
  EXPECT_TRUE(harness.send(release(400))) << "the hold was consumed at its press";
  EXPECT_TRUE(harness.tracker().isHeld(Qt::Key_Return)) << "the release waits for the gap";
  harness.runUntil(500);
  EXPECT_FALSE(harness.tracker().isHeld(Qt::Key_Return));
}

TEST(KeyPhaseTracker, ResetDropsHoldsWithoutReleases) {
  Harness harness;
  harness.send(press(0));
  harness.send(release(10));
  // The release of 10 is still waiting and its timer stays in the harness. When that timer fires
  // later it must find no hold and give out nothing.
  harness.tracker().reset();
  harness.runUntil(1000);
  EXPECT_EQ(harness.strokes(), "press@0");
}

TEST(KeyPhaseTracker, TheEventLoopTimerGivesOutTheReleaseAndAGoneTrackerIsNotCalled) {
  // Declared outside the block, as it has to outlive the tracker whose handler writes to it.
  std::vector<KeyPhase> phases;
  {
    // Without a clock and a scheduler the tracker uses its own. The comma records the phase and
    // then answers true.
    KeyPhaseTracker tracker([&](const KeyStroke& s) { return phases.push_back(s.phase), true; });
    tracker.feed(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, false);
    tracker.feed(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier, false);
    QElapsedTimer elapsed;
    elapsed.start();
    // Leaves as soon as the release arrives; the 5 seconds only bound a failing run.
    while (phases.size() < 2 && elapsed.elapsed() < 5000) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_EQ(phases.size(), 2u);
    EXPECT_EQ(phases.back(), KeyPhase::release);
    // This second pair leaves a release pending when the block ends and destroys the tracker.
    tracker.feed(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, false);
    tracker.feed(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier, false);
  }
  QElapsedTimer elapsed;
  elapsed.start();
  while (elapsed.elapsed() < 100) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  // The three are press, release and the second press. The 100 ms of event processing give the
  // leftover timer time to fire, and a fourth phase would mean that it reached the destroyed
  // tracker.
  EXPECT_EQ(phases.size(), 3u) << "the timer of a destroyed tracker does nothing";
}

}  // namespace
}  // namespace tarvio::ui
