#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "support/time/clock.h"
#include "ui/keys/key_phase_tracker.h"

namespace tarvio::live {

// The question "Oprire replay?" over the live player in catch-up: continue (the first focus and
// the default answer) or stop and go back to live. The Back that opened it is swallowed for
// kOpenBackGuard after opening, on the screen's steady clock; a later Back continues. It only
// collects the answer; the player runs it. UI thread only.
class CatchupStopConfirmOverlay : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(CatchupStopConfirmState)
  QML_UNCREATABLE("Owned by the live player's view model")
  // 0 the continue button, 1 the stop button.
  Q_PROPERTY(int focusIndex READ focusIndex WRITE setFocusIndex NOTIFY changed)

 public:
  static constexpr std::chrono::milliseconds kOpenBackGuard{450};
  enum Button { ContinueButton = 0, StopButton = 1 };
  Q_ENUM(Button)

  CatchupStopConfirmOverlay(const support::Clock& steadyClock, std::function<void()> onDismiss,
                            std::function<void()> onConfirm, QObject* parent = nullptr);

  // Each showing: the continue button first, the guard from now.
  void open();
  bool armoredAgainstOpenBack() const;

  int focusIndex() const { return m_focusIndex; }
  // A button that gained focus.
  void setFocusIndex(int index);
  void focusContinue() { requestFocus(ContinueButton); }
  void focusStop() { requestFocus(StopButton); }

  // Keys the focused button left over; answers whether they were consumed.
  bool handleKey(ui::KeyPhase phase, int key, Qt::KeyboardModifiers modifiers);
  Q_INVOKABLE bool keyEvent(bool press, int key, int modifiers, bool autoRepeat);
  // OK or a click on a button.
  Q_INVOKABLE void activate(int index);

 signals:
  void changed();
  // The view moves the focus to the button.
  void focusRequested(int index);

 private:
  void requestFocus(int index);

  const support::Clock& m_clock;
  std::function<void()> m_onDismiss;
  std::function<void()> m_onConfirm;
  int m_focusIndex = ContinueButton;
  std::int64_t m_openedAtMs;
};

}  // namespace tarvio::live
