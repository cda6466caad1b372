// A stand-in application library: its root scene is chosen by the argument "--scene=NAME", and
// it records what the host handed its entry.
#include <csignal>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <mpv/client.h>
#include <sqlite3.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTimer>

#include "frame/app_library_entry.h"
#include "host/test_app_record.h"
#include "plugins/plugin_names.h"

namespace {

// One per loaded copy of this library. The entry fills it, and the tests read it through
// testAppRecord() once the host has run.
tarvio::host::test::TestAppRecord gRecord;

// "broken" does not compile, as color has no value, so no root is created. "throws" compiles and
// fails only when completion runs its handler. Other names, "shaped" and "hangs-on-close" among
// them, get the plain rectangle.
QByteArray sceneSource(std::string_view scene) {
  if (scene == "broken") {
    return "import QtQuick\nItem { anchors.fill: parent; color: }";
  }
  if (scene == "throws") {
    return "import QtQuick\nItem { Component.onCompleted: undefinedName.call() }";
  }
  return "import QtQuick\nRectangle { anchors.fill: parent; color: \"#2080c0\" }";
}

// Gives the text after "name=" of the first match, or an empty string. With "--media", the
// argument "--media=a.ts" gives "a.ts", while "--media" alone and "--mediax=1" are passed over by
// the size and '=' checks.
std::string argumentValue(const std::vector<std::string>& arguments, std::string_view name) {
  for (const std::string& argument : arguments) {
    if (argument.starts_with(name) && argument.size() > name.size() &&
        argument[name.size()] == '=') {
      return argument.substr(name.size() + 1);
    }
  }
  return {};
}

// The save a close request runs: one row in the SQLite file, then it never ends.
void saveRow(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
    sqlite3_exec(db,
                 "CREATE TABLE IF NOT EXISTS saves(what TEXT);"
                 "INSERT INTO saves(what) VALUES('progress');",
                 nullptr, nullptr, nullptr);
  }
  // Runs after a failed open as well, because SQLite usually hands out a handle even then and it
  // must be released.
  sqlite3_close(db);
  std::fprintf(stderr, "test app: saved, hanging\n");
}

// A real libmpv core playing the file in a loop, silent and without a picture; says
// "test app: playing" once its first frame is decoded.
void startPlayer(const std::string& file, QObject* owner) {
  // The core is not destroyed here, so it is still playing when the end signal arrives, which is
  // what the exit test needs.
  mpv_handle* core = mpv_create();
  for (const auto& [name, value] : {std::pair{"vo", "null"}, std::pair{"ao", "null"},
                                    std::pair{"loop-file", "inf"}, std::pair{"config", "no"}}) {
    // Set before mpv_initialize, because "config" takes effect only there; "no" keeps the
    // machine's own mpv settings out of the test.
    mpv_set_option_string(core, name, value);
  }
  mpv_initialize(core);
  const char* load[] = {"loadfile", file.c_str(), nullptr};
  mpv_command(core, load);
  auto* poll = new QTimer(owner);
  QObject::connect(poll, &QTimer::timeout, poll, [core, poll] {
    // A timeout of 0 returns at once, so the loop empties the queue without blocking the GUI
    // thread.
    for (const mpv_event* e = mpv_wait_event(core, 0); e->event_id != MPV_EVENT_NONE;
         e = mpv_wait_event(core, 0)) {
      if (e->event_id == MPV_EVENT_PLAYBACK_RESTART) {
        std::fprintf(stderr, "test app: playing\n");
        // The file loops, and a later restart would be reported again if polling went on.
        poll->stop();
      }
    }
  });
  poll->start(20);
}

}  // namespace

// C linkage and default visibility keep the plain name exported, so that the test can resolve it
// as "testAppRecord".
extern "C" __attribute__((visibility("default"))) tarvio::host::test::TestAppRecord*
testAppRecord() {
  return &gRecord;
}

// Notes what the host passed in, then plays the chosen scene. Each path calls done exactly once,
// and the paths that stop early do so before a root is attached or the window is asked to show.
extern "C" __attribute__((visibility("default"))) void tarvioAppStart(
    QQmlEngine* engine, tarvio::frame::DesktopWindow* window, const QStringList* arguments,
    const tarvio::frame::PlatformServices* services, void (*done)(bool ok, const char* error)) {
  gRecord.entered = true;
  QQuickWindow* quick = window->quickWindow();
  // Read before anything here touches the window, so it shows the state the host left.
  gRecord.windowVisibleAtEntry = quick->isVisible();
  gRecord.arguments.clear();
  for (const QString& argument : *arguments) gRecord.arguments.push_back(argument.toStdString());
  gRecord.services = services->plugins ? services->plugins->names() : std::vector<std::string>{};
  gRecord.windowTitleSeen = quick->title().toStdString();
  std::string scene = "plain";
  for (const std::string& argument : gRecord.arguments) {
    if (argument.starts_with("--scene=")) {
      // 8 is the length of "--scene=". The last such argument wins, and without one the scene
      // stays "plain".
      scene = argument.substr(8);
    }
  }
  if (scene == "fails") {
    done(false, "the test scene fails");
    return;
  }
  // Reports success without building a root, which the host must still treat as a failed start.
  if (scene == "empty") {
    done(true, "");
    return;
  }
  if (scene == "hangs-on-close") {
    // As a library might: handlers of its own for the end signals, put in during the start.
    if (!argumentValue(gRecord.arguments, "--foreign-handlers").empty()) {
      // Ignored signals would leave the program running, so the exit test passes only if the
      // host's own handlers are back in place by then.
      for (const int signal : {SIGTERM, SIGINT, SIGHUP}) std::signal(signal, SIG_IGN);
    }
    startPlayer(argumentValue(gRecord.arguments, "--media"), quick);
    // The path is captured by value because the listener runs long after this function has
    // returned. This scene goes on to build the plain root below.
    window->setCloseRequestListener(
        [record = argumentValue(gRecord.arguments, "--record")] { saveRow(record); });
  }
  if (scene == "shaped") {
    // The application's own look, through the window-manager service.
    auto* desktop = services->plugins->get<tarvio::frame::DesktopWindow>(
        tarvio::plugins::kWindowManagerRegistrarName);
    // The shaping has to reach the window the host shows, so the service must hand out the very
    // object the entry was given.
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
  // beginCreate holds back completion, so the parent can be set first and both "anchors.fill:
  // parent" and Component.onCompleted find it in place.
  QObject* created = component.beginCreate(engine->rootContext());
  auto* root = qobject_cast<QQuickItem*>(created);
  if (root == nullptr) {
    qWarning().noquote() << "test app:" << component.errorString();
    delete created;
    done(false, "no root");
    return;
  }
  // The QObject parent owns the root and deletes it with the window's content; the item parent on
  // the next line is what puts it in the scene.
  root->setParent(quick->contentItem());
  root->setParentItem(quick->contentItem());
  component.completeCreate();
  window->showWhenReady();
  gRecord.windowVisibleAfterRoot = quick->isVisible();
  done(true, "");
}

extern "C" __attribute__((visibility("default"))) void tarvioAppStop() {}
