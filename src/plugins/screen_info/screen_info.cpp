/*
 * Reports the connected monitors as plain values copied from Qt's screen objects.
 */
#include "plugins/screen_info/screen_info.h"

#include <QGuiApplication>
#include <QScreen>

namespace tarvio::plugins {

// Built anew at each call, so a caller that keeps the list does not see monitors added or removed
// later. Without screens it is empty.
std::vector<ScreenGeometry> ScreenInfo::screens() const {
  std::vector<ScreenGeometry> result;
  const QScreen* primary = QGuiApplication::primaryScreen();
  for (const QScreen* screen : QGuiApplication::screens()) {
    // The primary screen is recognised by its pointer, not its name. The values follow the field
    // order of ScreenGeometry.
    result.push_back({screen->name(), screen->geometry(), screen->availableGeometry(),
                      screen->devicePixelRatio(), screen == primary});
  }
  return result;
}

void registerScreenInfoPlugin(PluginRegistrar& registrar) {
  registrar.publish(std::make_unique<ScreenInfo>());
}

}  // namespace tarvio::plugins
