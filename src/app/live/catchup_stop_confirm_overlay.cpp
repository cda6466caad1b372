/*
 * Collects the answer to the stop question and passes it to one of two callbacks. open() restarts
 * the guard time and puts the focus on continue; from then on handleKey() turns Back, the arrows
 * and OK into a dismissal, a focus move or an activation. The callbacks do not change the
 * overlay's own state, so open() must run before each new showing.
 */
#include "live/catchup_stop_confirm_overlay.h"

#include <utility>

#include "ui/keys/fire_tv_keys.h"
#include "ui/keys/tv_key.h"

namespace tarvio::live {

using ui::FireTvKeys;
using ui::KeyPhase;
using ui::TvKey;

// The clock is kept by reference and must outlive the overlay.
CatchupStopConfirmOverlay::CatchupStopConfirmOverlay(const support::Clock& steadyClock,
                                                     std::function<void()> onDismiss,
                                                     std::function<void()> onConfirm,
                                                     QObject* parent)
    : QObject(parent),
      m_clock(steadyClock),
      m_onDismiss(std::move(onDismiss)),
      m_onConfirm(std::move(onConfirm)),
      m_openedAtMs(steadyClock.nowMs()) {}

void CatchupStopConfirmOverlay::open() {
  m_openedAtMs = m_clock.nowMs();
  setFocusIndex(ContinueButton);
}

bool CatchupStopConfirmOverlay::armoredAgainstOpenBack() const {
  // Opened at 1000 ms, the guard holds for a Back at 1449 ms and has ended at 1450 ms.
  return m_clock.nowMs() - m_openedAtMs < kOpenBackGuard.count();
}

void CatchupStopConfirmOverlay::setFocusIndex(int index) {
  const int next = index == StopButton ? StopButton : ContinueButton;
  if (next == m_focusIndex) return;
  m_focusIndex = next;
  emit changed();
}

void CatchupStopConfirmOverlay::requestFocus(int index) {
  setFocusIndex(index);
  emit focusRequested(m_focusIndex);
}

bool CatchupStopConfirmOverlay::handleKey(KeyPhase phase, int key,
                                          Qt::KeyboardModifiers modifiers) {
  const std::optional<TvKey> tv = ui::tvKeyOf(key, modifiers);
  if (phase == KeyPhase::release || !tv) return false;
  const bool down = phase == KeyPhase::press;
  if (FireTvKeys::isBack(*tv)) {
    if (!down) return false;
    // A guarded Back still counts as consumed, so it does not travel on to another handler.
    if (!armoredAgainstOpenBack() && m_onDismiss) m_onDismiss();
    return true;
  }
  if (*tv == TvKey::arrowLeft && m_focusIndex == StopButton) {
    focusContinue();
    return true;
  }
  if (*tv == TvKey::arrowRight && m_focusIndex == ContinueButton) {
    focusStop();
    return true;
  }
  // OK needs a fresh press, so the repeats of a held key cannot answer the question; the arrows
  // above accept repeats.
  if (FireTvKeys::isOkSelect(*tv) && down) {
    activate(m_focusIndex);
    return true;
  }
  return false;
}

bool CatchupStopConfirmOverlay::keyEvent(bool press, int key, int modifiers, bool autoRepeat) {
  const KeyPhase phase = !press       ? KeyPhase::release
                         : autoRepeat ? KeyPhase::repeat
                                      : KeyPhase::press;
  return handleKey(phase, key, Qt::KeyboardModifiers(modifiers));
}

void CatchupStopConfirmOverlay::activate(int index) {
  // Any index but the stop button's takes the harmless answer and continues the replay.
  const std::function<void()>& action = index == StopButton ? m_onConfirm : m_onDismiss;
  if (action) action();
}

}  // namespace tarvio::live
