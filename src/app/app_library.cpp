// The application code as one shared library; the host program loads it from its data folder.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "data/app_version.h"
#include "frame/app_entry.h"

namespace tarvio {

extern "C" __attribute__((visibility("default"))) const char* tarvioAppVersion() {
  return data::kAppVersion.data();
}

// Until the frame's start-up lands: an empty root that fills the window.
extern "C" __attribute__((visibility("default"))) int tarvioAppMain(
    QQmlEngine* engine, QQuickWindow* window, int /*argumentCount*/,
    const char* const* /*arguments*/, const frame::PluginServices* /*services*/) {
  QQmlComponent component(engine);
  component.setData("import QtQuick\nItem { anchors.fill: parent }", QUrl("qrc:/tarvio/Root.qml"));
  QObject* created = component.create();
  auto* root = qobject_cast<QQuickItem*>(created);
  if (root == nullptr) {
    qWarning().noquote() << "app: no root scene:" << component.errorString();
    delete created;
    return 1;
  }
  root->setParent(window->contentItem());
  root->setParentItem(window->contentItem());
  return 0;
}

}  // namespace tarvio
