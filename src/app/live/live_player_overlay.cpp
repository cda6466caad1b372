#include "live/live_player_overlay.h"

#include <utility>

namespace tarvio::live {

namespace {
using Layer = LivePlayerOverlay::Layer;

int levelOf(Layer layer) {
  switch (layer) {
    case Layer::info:
      return 1;
    case Layer::details:
      return 2;
    default:
      return 0;
  }
}

bool isInfo(Layer layer) { return layer == Layer::none || levelOf(layer) > 0; }
}  // namespace

LivePlayerOverlay::LivePlayerOverlay(OneShotTimers timers, std::function<void()> changed)
    : m_timers(std::move(timers)), m_changed(std::move(changed)) {}

int LivePlayerOverlay::level() const {
  return levelOf(m_top == Layer::stopConfirm ? m_beneath : m_top);
}

bool LivePlayerOverlay::panelOnTop() const { return !isInfo(m_top); }

void LivePlayerOverlay::set(Layer top, Layer beneath) {
  m_top = top;
  m_beneath = beneath;
  if (m_changed) m_changed();
}

void LivePlayerOverlay::reveal() {
  cancelAutoHide();
  if (m_top == Layer::stopConfirm) {
    set(Layer::stopConfirm, Layer::info);
  } else {
    set(Layer::info, Layer::none);
  }
}

void LivePlayerOverlay::advance() {
  if (!isInfo(m_top)) return;
  cancelAutoHide();
  switch (m_top) {
    case Layer::info:
      set(Layer::details, Layer::none);
      break;
    case Layer::details:
      set(Layer::none, Layer::none);
      break;
    default:
      set(Layer::info, Layer::none);
      break;
  }
}

void LivePlayerOverlay::showDetails() {
  cancelAutoHide();
  set(Layer::details, Layer::none);
}

void LivePlayerOverlay::hideInfo() {
  cancelAutoHide();
  if (m_top == Layer::stopConfirm) {
    set(Layer::stopConfirm, Layer::none);
  } else if (isInfo(m_top)) {
    set(Layer::none, Layer::none);
  }
}

void LivePlayerOverlay::open(Layer panel) {
  cancelAutoHide();
  set(panel, Layer::none);
}

void LivePlayerOverlay::close() { reveal(); }

void LivePlayerOverlay::ask() {
  if (m_top == Layer::stopConfirm) return;
  set(Layer::stopConfirm, m_top);
}

void LivePlayerOverlay::dismissQuestion() {
  if (m_top == Layer::stopConfirm) {
    set(m_beneath, Layer::none);
  } else if (m_changed) {
    m_changed();
  }
}

void LivePlayerOverlay::scheduleAutoHide(std::optional<std::chrono::seconds> delay) {
  cancelAutoHide();
  if (!delay) return;
  m_hideTimer = m_timers(*delay, [this] {
    if (m_top == Layer::quickList || m_top == Layer::archivePanel) return;
    hideInfo();
  });
}

}  // namespace tarvio::live
