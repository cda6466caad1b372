#pragma once

#include "frame/common/service_providers.h"

namespace tarvio::frame {

// The application's screen brightness, 0 to 1, that the players' gestures set. The level lives
// with the program (a desktop monitor's own brightness is not the program's to change): the
// host's plug-in holds it where there is a host, this object itself elsewhere (tests). The
// player dims its picture by 1 − level. UI thread only.
class ScreenBrightnessControl {
 public:
  virtual ~ScreenBrightnessControl() = default;
  virtual double brightness() const { return m_level; }
  // Clamped to 0..1.
  virtual void setBrightness(double level);

 private:
  double m_level = 1.0;
};

extern const ServiceProvider<ScreenBrightnessControl> screenBrightnessProvider;

}  // namespace tarvio::frame
