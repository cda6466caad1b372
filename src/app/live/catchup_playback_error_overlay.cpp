/*
 * Holds the message and the focused button of the playback error overlay and turns keys and clicks
 * into its two callbacks. Keys from QML enter through keyEvent(), which names their phase, and
 * handleKey() then acts on Back and the arrows. OK is not consumed here; a button's choice arrives
 * through activate().
 */
#include "live/catchup_playback_error_overlay.h"

#include <utility>

#include "ui/keys/fire_tv_keys.h"
#include "ui/keys/tv_key.h"

namespace tarvio::live {

using ui::FireTvKeys;
using ui::KeyPhase;
using ui::TvKey;

CatchupPlaybackErrorOverlay::CatchupPlaybackErrorOverlay(std::function<void()> onBackToLive,
                                                         std::function<void()> onArchive,
                                                         QObject* parent)
    : QObject(parent), m_onBackToLive(std::move(onBackToLive)), m_onArchive(std::move(onArchive)) {}

void CatchupPlaybackErrorOverlay::open(const QString& message) {
  setMessage(message);
  setFocusIndex(LiveButton);
}

void CatchupPlaybackErrorOverlay::setMessage(const QString& message) {
  if (message == m_message) return;
  m_message = message;
  emit changed();
}

void CatchupPlaybackErrorOverlay::setFocusIndex(int index) {
  // Any index other than the archive button's falls back to the live button, so the focus index is
  // always 0 or 1.
  const int next = index == ArchiveButton ? ArchiveButton : LiveButton;
  if (next == m_focusIndex) return;
  m_focusIndex = next;
  emit changed();
}

bool CatchupPlaybackErrorOverlay::handleKey(KeyPhase phase, int key,
                                            Qt::KeyboardModifiers modifiers) {
  const std::optional<TvKey> tv = ui::tvKeyOf(key, modifiers);
  if (phase == KeyPhase::release || !tv) return false;
  if (FireTvKeys::isBack(*tv)) {
    // A repeat from a held Back is not consumed and cannot run the callback a second time.
    if (phase != KeyPhase::press) return false;
    if (m_onBackToLive) m_onBackToLive();
    return true;
  }
  // Only a move to the other button counts: Right on the archive button or Left on the live button
  // gives -1 and stays unconsumed.
  const int target = *tv == TvKey::arrowRight && m_focusIndex == LiveButton     ? ArchiveButton
                     : *tv == TvKey::arrowLeft && m_focusIndex == ArchiveButton ? LiveButton
                                                                                : -1;
  if (target < 0) return false;
  setFocusIndex(target);
  // Changing the index only updates the property; this signal is what asks the view to move its
  // focus.
  emit focusRequested(target);
  return true;
}

bool CatchupPlaybackErrorOverlay::keyEvent(bool press, int key, int modifiers, bool autoRepeat) {
  const KeyPhase phase = !press       ? KeyPhase::release
                         : autoRepeat ? KeyPhase::repeat
                                      : KeyPhase::press;
  return handleKey(phase, key, Qt::KeyboardModifiers(modifiers));
}

void CatchupPlaybackErrorOverlay::activate(int index) {
  const std::function<void()>& action = index == ArchiveButton ? m_onArchive : m_onBackToLive;
  if (action) action();
}

}  // namespace tarvio::live
