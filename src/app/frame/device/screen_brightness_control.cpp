/*
 * Keeps the level in range: 1.4 is stored as 1.0 and -0.2 as 0.0. The provider's object starts at
 * 1.0.
 */
#include "frame/device/screen_brightness_control.h"

#include <algorithm>
#include <memory>

namespace tarvio::frame {

void ScreenBrightnessControl::setBrightness(double level) { m_level = std::clamp(level, 0.0, 1.0); }

const ServiceProvider<ScreenBrightnessControl> screenBrightnessProvider(
    "screenBrightnessProvider",
    [](support::state::Ref&) { return std::make_shared<ScreenBrightnessControl>(); });

}  // namespace tarvio::frame
