// A stand-in application library: its root scene is chosen by the argument "--scene=NAME", and
// it records what the host handed its entry.
#include <string>
#include <string_view>
#include <vector>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>

#include "frame/app_library_entry.h"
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

extern "C" __attribute__((visibility("default"))) void tarvioAppStart(
    QQmlEngine* engine, tarvio::frame::DesktopWindow* window, const QStringList* arguments,
    const tarvio::frame::PlatformServices* services, void (*done)(bool ok, const char* error)) {
  gRecord.entered = true;
  QQuickWindow* quick = window->quickWindow();
  gRecord.windowVisibleAtEntry = quick->isVisible();
  gRecord.arguments.clear();
  for (const QString& argument : *arguments) gRecord.arguments.push_back(argument.toStdString());
  gRecord.services = services->plugins ? services->plugins->names() : std::vector<std::string>{};
  gRecord.windowTitleSeen = quick->title().toStdString();
  std::string scene = "plain";
  for (const std::string& argument : gRecord.arguments) {
    if (argument.starts_with("--scene=")) {
      scene = argument.substr(8);
    }
  }
  if (scene == "fails") {
    done(false, "the test scene fails");
    return;
  }
  if (scene == "empty") {
    done(true, "");
    return;
  }
  if (scene == "shaped") {
    // The application's own look, through the window-manager service.
    auto* desktop = services->plugins->get<tarvio::frame::DesktopWindow>(
        tarvio::plugins::kWindowManagerRegistrarName);
    if (desktop != window) {
      done(false, "the window manager's window is not the entry's");
      return;
    }
    desktop->setTitle("Tarvio Pro");
    desktop->setMinimumSize({1024, 640});
    desktop->setSize({1280, 720});
    desktop->setTitleBarHidden(true);
    desktop->center();
  }
  QQmlComponent component(engine);
  component.setData(sceneSource(scene), QUrl("qrc:/test/Root.qml"));
  QObject* created = component.beginCreate(engine->rootContext());
  auto* root = qobject_cast<QQuickItem*>(created);
  if (root == nullptr) {
    qWarning().noquote() << "test app:" << component.errorString();
    delete created;
    done(false, "no root");
    return;
  }
  root->setParent(quick->contentItem());
  root->setParentItem(quick->contentItem());
  component.completeCreate();
  window->showWhenReady();
  gRecord.windowVisibleAfterRoot = quick->isVisible();
  done(true, "");
}

extern "C" __attribute__((visibility("default"))) void tarvioAppStop() {}
