#pragma once

#include <string_view>

#include "frame/plugin_services.h"
#include "plugins/plugin_names.h"
#include "plugins/plugin_registrar.h"

namespace tarvio::plugins {

// The brightness the player's gestures set, 0 to 1. A desktop monitor's own brightness is not
// the program's to change: the value lives with the program (the player dims its picture).
class ScreenBrightness : public frame::PluginService {
 public:
  double brightness() const { return m_brightness; }
  // Clamped to 0..1.
  void setBrightness(double brightness);
  void reset() { m_brightness = 1.0; }

 private:
  double m_brightness = 1.0;
};

void registerScreenBrightnessPlugin(PluginRegistrar& registrar);

}  // namespace tarvio::plugins
