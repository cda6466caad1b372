/*
 * Stores the brightness the player asks for and publishes the service holding it; a request for
 * 1.4 is kept as 1.0.
 */
#include "plugins/screen_brightness/screen_brightness.h"

#include <algorithm>

namespace tarvio::plugins {

void ScreenBrightness::setBrightness(double brightness) {
  m_brightness = std::clamp(brightness, 0.0, 1.0);
}

void registerScreenBrightnessPlugin(PluginRegistrar& registrar) {
  registrar.publish(std::make_unique<ScreenBrightness>());
}

}  // namespace tarvio::plugins
