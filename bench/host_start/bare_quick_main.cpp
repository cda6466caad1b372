// The bare Qt Quick program the host's start is measured against: the same empty root, from
// qrc:/, in a window of the host's size; it reports its first frame the way the host does, and
// its steps as the host's timeline does ("start: <step> <N> ms" from just before main).
// Built twice: alone, and linked to libmpv as the application library once was.
#include <atomic>
#include <clocale>
#include <cstdio>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

#ifdef BARE_WITH_LIBMPV
#include <mpv/client.h>
#endif

#include "host/font_rules.h"

namespace {

// Started as the program's static objects are made, as the host's timeline is.
const QElapsedTimer kSinceProcess = [] {
  QElapsedTimer timer;
  timer.start();
  return timer;
}();

void mark(const char* step) {
  std::fprintf(stderr, "start: %s %lld ms\n", step,
               static_cast<long long>(kSinceProcess.elapsed()));
}

}  // namespace

int main(int argc, char** argv) {
  QElapsedTimer sinceStart;
  sinceStart.start();
  mark("main");
#ifdef BARE_WITH_LIBMPV
  // Linked to libmpv: the same libraries load at start.
  if (mpv_client_api_version() == 0) {
    return 1;
  }
#endif
  QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
  tarvio::host::FontRules::apply();
  QGuiApplication application(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  mark("application made");
  QQmlEngine engine;
  engine.addImportPath("qrc:/");
  QQuickWindow window;
  window.setGeometry(10, 10, 1280, 720);
  mark("engine and window made");
  QQmlComponent component(&engine, QUrl("qrc:/bench/Root.qml"));
  auto* root = qobject_cast<QQuickItem*>(component.create());
  if (root == nullptr) {
    std::fprintf(stderr, "bare: %s\n", qPrintable(component.errorString()));
    return 1;
  }
  root->setParent(window.contentItem());
  root->setParentItem(window.contentItem());
  mark("root component made");
  // On the render thread as the frame is swapped, as the host marks it.
  std::atomic<bool> first{true};
  QObject::connect(
      &window, &QQuickWindow::frameSwapped, &window,
      [&] {
        if (first.exchange(false)) {
          mark("first frame");
          std::fprintf(stderr, "first frame %lld ms after start\n",
                       static_cast<long long>(sinceStart.elapsed()));
        }
      },
      Qt::DirectConnection);
  window.show();
  return application.exec();
}
