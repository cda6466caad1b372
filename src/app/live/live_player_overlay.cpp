/*
 * Keeps two layers, the top one and what lies beneath the question, and changes them through one
 * setter that stores both and then notifies. Showing or hiding a level cancels the pending
 * auto-hide, so a caller schedules a new one afterwards.
 */
#include "live/live_player_overlay.h"

#include <utility>

namespace tarvio::live {

namespace {
using Layer = LivePlayerOverlay::Layer;

int levelOf(Layer layer) {
  switch (layer) {
    case Layer::Info:
      return 1;
    case Layer::Details:
      return 2;
    default:
      return 0;
  }
}

// None counts as an information state, so advance can start its cycle from a bare picture.
bool isInfo(Layer layer) { return layer == Layer::None || levelOf(layer) > 0; }
}  // namespace

LivePlayerOverlay::LivePlayerOverlay(OneShotTimers timers, std::function<void()> changed)
    : m_timers(std::move(timers)), m_changed(std::move(changed)) {}

int LivePlayerOverlay::level() const {
  // The question is looked through, so the level under it stays visible.
  return levelOf(m_top == Layer::StopConfirm ? m_beneath : m_top);
}

bool LivePlayerOverlay::panelOnTop() const { return !isInfo(m_top); }

void LivePlayerOverlay::set(Layer top, Layer beneath) {
  m_top = top;
  m_beneath = beneath;
  if (m_changed) m_changed();
}

void LivePlayerOverlay::reveal() {
  cancelAutoHide();
  if (m_top == Layer::StopConfirm) {
    set(Layer::StopConfirm, Layer::Info);
  } else {
    set(Layer::Info, Layer::None);
  }
}

void LivePlayerOverlay::advance() {
  if (!isInfo(m_top)) return;
  cancelAutoHide();
  switch (m_top) {
    case Layer::Info:
      set(Layer::Details, Layer::None);
      break;
    case Layer::Details:
      set(Layer::None, Layer::None);
      break;
    default:
      set(Layer::Info, Layer::None);
      break;
  }
}

void LivePlayerOverlay::showDetails() {
  cancelAutoHide();
  set(Layer::Details, Layer::None);
}

void LivePlayerOverlay::hideInfo() {
  cancelAutoHide();
  if (m_top == Layer::StopConfirm) {
    set(Layer::StopConfirm, Layer::None);
  } else if (isInfo(m_top)) {
    set(Layer::None, Layer::None);
  }
}

void LivePlayerOverlay::open(Layer panel) {
  cancelAutoHide();
  set(panel, Layer::None);
}

void LivePlayerOverlay::close() { reveal(); }

void LivePlayerOverlay::ask() {
  // A second question would put StopConfirm beneath itself and lose the layer to return to.
  if (m_top == Layer::StopConfirm) return;
  set(Layer::StopConfirm, m_top);
}

void LivePlayerOverlay::dismissQuestion() {
  if (m_top == Layer::StopConfirm) {
    set(m_beneath, Layer::None);
  } else if (m_changed) {
    // With no question open nothing changes, but listeners still get their notification.
    m_changed();
  }
}

void LivePlayerOverlay::scheduleAutoHide(std::optional<std::chrono::seconds> delay) {
  cancelAutoHide();
  if (!delay) return;
  m_hideTimer = m_timers(*delay, [this] {
    // Checked when the timer falls due, since a panel may have opened after the scheduling.
    if (m_top == Layer::QuickList || m_top == Layer::ArchivePanel) return;
    hideInfo();
  });
}

}  // namespace tarvio::live
