#pragma once

#include <string>

namespace tarvio::settings::test {

// The QML of a scene that shows one page of Tarvio.Settings (its type name) over the whole
// window in the dark theme, with the scene's `services` (objectName "page").
inline std::string settingsPageScene(const std::string& page) {
  return R"(
import QtQuick 2.15
import Tarvio.Frame 1.0
import Tarvio.Ui 1.0
import Tarvio.Settings 1.0
Item {
  id: root
  property ServiceScope services
  AppPaletteScope.themeId: "dark_premium"
  )" + page +
         R"( { objectName: "page"; anchors.fill: parent; services: root.services }
}
)";
}

}  // namespace tarvio::settings::test
