// A stand-in application library: its root scene is chosen by the argument "--scene=NAME", and
// it records what the host handed its entry.
#include <string>
#include <string_view>
#include <vector>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include "frame/app_entry.h"
#include "frame/desktop_window.h"
#include "host/test_app_record.h"
#include "plugins/plugin_names.h"

namespace {

tarvio::host::test::TestAppRecord gRecord;

QByteArray sceneSource(std::string_view scene) {
  if (scene == "broken") {
    return "import QtQuick\nItem { anchors.fill: parent; color: }";
  }
  if (scene == "throws") {
    return "import QtQuick\nItem { Component.onCompleted: undefinedName.call() }";
  }
  return "import QtQuick\nRectangle { anchors.fill: parent; color: \"#2080c0\" }";
}

}  // namespace

extern "C" __attribute__((visibility("default"))) tarvio::host::test::TestAppRecord*
testAppRecord() {
  return &gRecord;
}

extern "C" __attribute__((visibility("default"))) int tarvioAppMain(
    QQmlEngine* engine, QQuickWindow* window, int argumentCount, const char* const* arguments,
    const tarvio::frame::PluginServices* services) {
  gRecord.entered = true;
  gRecord.windowVisibleAtEntry = window->isVisible();
  gRecord.arguments.assign(arguments, arguments + argumentCount);
  gRecord.argumentsEndWithNull = arguments[argumentCount] == nullptr;
  gRecord.services = services->names();
  gRecord.windowTitleSeen = window->title().toStdString();
  std::string scene = "plain";
  for (const std::string& argument : gRecord.arguments) {
    if (argument.starts_with("--scene=")) {
      scene = argument.substr(8);
    }
  }
  if (scene == "fails") {
    return 3;
  }
  if (scene == "empty") {
    return 0;
  }
  if (scene == "shaped") {
    // The application's own look, through the window-manager service.
    auto* desktop =
        services->get<tarvio::frame::DesktopWindow>(tarvio::plugins::kWindowManagerRegistrarName);
    if (desktop == nullptr) {
      return 2;
    }
    desktop->setTitle("Tarvio Pro");
    desktop->setMinimumSize({1024, 640});
    desktop->setSize({1280, 720});
    desktop->setTitleBarStyle(tarvio::frame::TitleBarStyle::hidden);
    desktop->center();
  }
  QQmlComponent component(engine);
  component.setData(sceneSource(scene), QUrl("qrc:/test/Root.qml"));
  QObject* created = component.beginCreate(engine->rootContext());
  auto* root = qobject_cast<QQuickItem*>(created);
  if (root == nullptr) {
    qWarning().noquote() << "test app:" << component.errorString();
    delete created;
    return 1;
  }
  root->setParent(window->contentItem());
  root->setParentItem(window->contentItem());
  component.completeCreate();
  gRecord.windowVisibleAfterRoot = window->isVisible();
  return 0;
}
