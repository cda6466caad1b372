#pragma once

#include <memory>
#include <string>

#include <QQuickItem>
#include <QStringList>

#include "app/frame/frame_test_fixture.h"
#include "frame/common/service_scope.h"
#include "support/quick/qml_test_util.h"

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

// That scene on a 1280 × 800 offscreen window over the container, with its scope.
class ShownSettingsPage {
 public:
  ShownSettingsPage(support::state::ProviderContainer& container, const std::string& type)
      : m_scope(std::make_unique<frame::ServiceScope>(container)),
        m_scene(std::make_unique<tarvio::test::QmlScene>(settingsPageScene(type).c_str(), 1280, 800,
                                                         frame::test::servicesOf(*m_scope))) {
    if (m_scene->root()) m_page = m_scene->root()->findChild<QQuickItem*>("page");
  }
  ~ShownSettingsPage() {
    m_scene.reset();  // the page before the scope it reads
    m_scope.reset();
  }

  // The load's error and warnings, empty when it loaded cleanly.
  std::string problems() const {
    QStringList all = m_scene->warnings();
    if (!m_scene->root()) all.prepend(m_scene->error());
    if (m_scene->root() && !m_page) all.prepend(QStringLiteral("no page"));
    return all.join('\n').toStdString();
  }
  QQuickItem* page() const { return m_page; }
  QQuickWindow& window() const { return m_scene->window(); }
  QQuickItem* root() const { return m_scene->root(); }
  template <typename Model>
  Model* model() const {
    return m_page ? m_page->property("model").value<Model*>() : nullptr;
  }

 private:
  std::unique_ptr<frame::ServiceScope> m_scope;
  std::unique_ptr<tarvio::test::QmlScene> m_scene;
  QQuickItem* m_page = nullptr;
};

}  // namespace tarvio::settings::test
