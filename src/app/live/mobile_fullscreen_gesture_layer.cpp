#include "live/mobile_fullscreen_gesture_layer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "frame/device/screen_brightness_control.h"

namespace tarvio::live {

MobileFullscreenGestureLayer::MobileFullscreenGestureLayer(
    std::shared_ptr<frame::ScreenBrightnessControl> brightness, OneShotTimers timers,
    QObject* parent)
    : QObject(parent), m_brightness(std::move(brightness)), m_timers(std::move(timers)) {}

// The hide timer goes with the layer.
MobileFullscreenGestureLayer::~MobileFullscreenGestureLayer() { m_hide.reset(); }

void MobileFullscreenGestureLayer::setControl(
    std::shared_ptr<frame::ScreenBrightnessControl> brightness) {
  m_brightness = std::move(brightness);
  emit changed();
}

void MobileFullscreenGestureLayer::setEnabled(bool enabled) {
  if (enabled == m_enabled) return;
  m_enabled = enabled;
  emit changed();
}

void MobileFullscreenGestureLayer::tap() {
  if (m_enabled && m_onTap) m_onTap();
}

double MobileFullscreenGestureLayer::brightness() const {
  if (m_brightness) return m_brightness->brightness();
  return m_set.value_or(1.0);
}

void MobileFullscreenGestureLayer::dragStep(double dy) {
  if (!m_enabled) return;
  // 1: the level this layer set last stands for the one still on its way.
  const double from = m_set.value_or(brightness());
  // 2
  const double next = std::clamp(from - dy / kFullRange, 0.0, 1.0);
  // 3
  m_set = next;
  if (m_brightness) m_brightness->setBrightness(next);
  // 4
  m_shown = next;
  m_hide.reset();
  if (m_timers) {
    // The gesture is over: the next one starts from the service's level again.
    m_hide = m_timers(kHideAfter, [this] {
      m_shown.reset();
      m_set.reset();
      emit changed();
    });
  }
  emit changed();
}

QString MobileFullscreenGestureLayer::levelText() const {
  if (!m_shown) return {};
  return QStringLiteral("%1%").arg(static_cast<int>(std::lround(*m_shown * 100)));
}

}  // namespace tarvio::live
