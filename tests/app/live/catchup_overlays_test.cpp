/*
 * Sends key phases and button presses to the two catchup overlays, the stop question and the
 * playback error, and checks what each consumes, where the focus lands and which callback runs.
 * The callbacks append a word to a vector that the table loops clear before each row, so a row
 * sees only its own answer. In the two step tables the rows share one overlay, so each row starts
 * from the focus the previous one left and their order matters. The stop question also measures
 * time since open() on a manual clock.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "live/catchup_playback_error_overlay.h"
#include "live/catchup_stop_confirm_overlay.h"
#include "support/time/clock.h"

namespace tarvio::live {
namespace {

using ui::KeyPhase;

// Press and repeat are kept apart because the overlays treat them differently: a held arrow still
// moves the focus, but a held Return or Back is not consumed.
constexpr KeyPhase kDown = KeyPhase::press;
constexpr KeyPhase kRepeat = KeyPhase::repeat;
constexpr KeyPhase kUp = KeyPhase::release;

class CatchupStopConfirmOverlayTest : public ::testing::Test {
 protected:
  // The clock and the answers are declared before the question, which takes the clock in its
  // constructor and whose callbacks write to `answers`. Starting at 50,000 keeps the clock's
  // reading distinct from the time since open().
  support::ManualClock clock{50'000};
  std::vector<std::string> answers;
  CatchupStopConfirmOverlay question{clock, [this] { answers.push_back("dismiss"); },
                                     [this] { answers.push_back("confirm"); }};
};

TEST_F(CatchupStopConfirmOverlayTest, TheOpeningBackIsSwallowedForFourHundredFiftyMilliseconds) {
  struct Case {
    std::int64_t afterMs;
    int key;
    bool handled;
    std::vector<std::string> answers;
  };
  for (const Case& c : {
           // The limit is exact: at 449 ms the Back is swallowed, at 450 ms it answers. A
           // swallowed Back still counts as handled, so it is not passed on.
           Case{0, Qt::Key_Escape, true, {}},
           Case{300, Qt::Key_Escape, true, {}},
           Case{449, Qt::Key_Backspace, true, {}},
           Case{450, Qt::Key_Escape, true, {"dismiss"}},
           Case{500, Qt::Key_Backspace, true, {"dismiss"}},
           Case{5000, Qt::Key_Escape, true, {"dismiss"}},
       }) {
    SCOPED_TRACE(c.afterMs);
    answers.clear();
    // Each row opens the question anew, which restarts the window although the clock runs on: the
    // third row opens at 50,300 and presses at 50,749, 449 ms later.
    question.open();
    clock.advance(c.afterMs);
    EXPECT_EQ(question.handleKey(kDown, c.key, Qt::NoModifier), c.handled);
    EXPECT_EQ(answers, c.answers) << "a Back never stops the replay";
  }
}

TEST_F(CatchupStopConfirmOverlayTest, KeysByFocusAndPhase) {
  struct Step {
    KeyPhase phase;
    int key;
    bool handled;
    int focusAfter;
    const char* answer;  // "" none
  };
  question.open();
  // Moves past the 450 ms window, in which a Back would be reported as handled and blur the
  // results below.
  clock.advance(1000);
  // Attached after open() so that only the focus moves of the steps are counted.
  QSignalSpy focus(&question, &CatchupStopConfirmOverlay::focusRequested);
  const std::vector<Step> steps{
      {kDown, Qt::Key_Left, false, 0, ""},     // Left on continue: not consumed
      {kDown, Qt::Key_Right, true, 1, ""},     // to the stop button
      {kRepeat, Qt::Key_Right, false, 1, ""},  // Right on stop: not consumed
      {kRepeat, Qt::Key_Left, true, 0, ""},    // repeats move too
      {kUp, Qt::Key_Right, false, 0, ""},      // releases never act
      {kRepeat, Qt::Key_Return, false, 0, ""},
      {kRepeat, Qt::Key_Escape, false, 0, ""},
      {kDown, Qt::Key_Up, false, 0, ""},
      {kDown, Qt::Key_Return, true, 0, "dismiss"},  // the default answer continues
      {kDown, Qt::Key_Right, true, 1, ""},
      {kDown, Qt::Key_Enter, true, 1, "confirm"},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    answers.clear();
    const Step& s = steps[i];
    EXPECT_EQ(question.handleKey(s.phase, s.key, Qt::NoModifier), s.handled);
    EXPECT_EQ(question.focusIndex(), s.focusAfter);
    EXPECT_EQ(answers.empty() ? std::string() : answers.back(), s.answer);
  }
  // The three moves are the first Right press, the repeated Left and the last Right press; arrows
  // at the edge request nothing.
  EXPECT_EQ(focus.count(), 3) << "each move asks the view for the button's focus";
  // The last step left the focus on the stop button, so this shows that open() resets it.
  question.open();
  EXPECT_EQ(question.focusIndex(), CatchupStopConfirmOverlay::ContinueButton)
      << "each opening starts on continue";
}

TEST_F(CatchupStopConfirmOverlayTest, TheButtonsAnswerByTheirIndex) {
  // Activating a button needs neither focus nor an earlier open(), and no waiting time applies.
  question.activate(CatchupStopConfirmOverlay::ContinueButton);
  question.activate(CatchupStopConfirmOverlay::StopButton);
  EXPECT_EQ(answers, (std::vector<std::string>{"dismiss", "confirm"}));
}

// Unlike the stop question this overlay takes no clock, so a Back press acts from the first moment
// it is open.
class CatchupPlaybackErrorOverlayTest : public ::testing::Test {
 protected:
  std::vector<std::string> actions;
  CatchupPlaybackErrorOverlay overlay{[this] { actions.push_back("live"); },
                                      [this] { actions.push_back("archive"); }};
};

TEST_F(CatchupPlaybackErrorOverlayTest, KeyDownBackAlwaysLeavesRepeatsDoNothing) {
  struct Step {
    KeyPhase phase;
    int key;
    bool handled;
    int focusAfter;
    const char* action;
  };
  overlay.open(QStringLiteral("Eroare de redare (HTTP_404)"));
  EXPECT_EQ(overlay.message(), "Eroare de redare (HTTP_404)");
  // Escape with the focus on the archive button still yields "live" and leaves the focus at 1:
  // Back does not follow the focused button.
  const std::vector<Step> steps{
      {kRepeat, Qt::Key_Escape, false, 0, ""},  // a held Back alone does nothing
      {kUp, Qt::Key_Escape, false, 0, ""},
      {kDown, Qt::Key_Left, false, 0, ""},  // Left on back-to-live: not consumed
      {kDown, Qt::Key_Right, true, 1, ""},
      {kRepeat, Qt::Key_Right, false, 1, ""},  // Right on the archive button: not consumed
      {kDown, Qt::Key_Down, false, 1, ""},
      {kDown, Qt::Key_Escape, true, 1, "live"},  // whichever button has the focus
      {kRepeat, Qt::Key_Left, true, 0, ""},
      {kDown, Qt::Key_Backspace, true, 0, "live"},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    actions.clear();
    const Step& s = steps[i];
    EXPECT_EQ(overlay.handleKey(s.phase, s.key, Qt::NoModifier), s.handled);
    EXPECT_EQ(overlay.focusIndex(), s.focusAfter);
    EXPECT_EQ(actions.empty() ? std::string() : actions.back(), s.action);
  }
  overlay.activate(CatchupPlaybackErrorOverlay::ArchiveButton);
  EXPECT_EQ(actions.back(), "archive");
  // The steps ended with the focus at 0, so it is moved away first; otherwise the reset by open()
  // would not show.
  overlay.setFocusIndex(1);
  overlay.open(QStringLiteral("again"));
  EXPECT_EQ(overlay.focusIndex(), 0) << "each showing starts on back-to-live";
}

}  // namespace
}  // namespace tarvio::live
