#pragma once

#include <string_view>
#include <vector>

#include <QRect>
#include <QString>

#include "frame/plugin_services.h"
#include "plugins/plugin_names.h"
#include "plugins/plugin_registrar.h"

namespace tarvio::plugins {

struct ScreenGeometry {
  QString name;
  QRect geometry;   // logical pixels, in the virtual desktop
  QRect available;  // without task bars and docks
  double devicePixelRatio = 1.0;
  bool primary = false;
};

// The monitors, their sizes and positions.
class ScreenInfo : public frame::PluginService {
 public:
  std::vector<ScreenGeometry> screens() const;
};

void registerScreenInfoPlugin(PluginRegistrar& registrar);

}  // namespace tarvio::plugins
