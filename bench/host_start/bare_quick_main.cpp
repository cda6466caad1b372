// The bare Qt Quick program the host's start is measured against: the same empty root, from
// qrc:/, in a window of the host's size; it reports its first frame the way the host does.
// Built twice: alone, and linked to libmpv like the application library.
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

int main(int argc, char** argv) {
  QElapsedTimer sinceStart;
  sinceStart.start();
#ifdef BARE_WITH_LIBMPV
  // Linked to libmpv as the application library is: the same libraries load at start.
  if (mpv_client_api_version() == 0) {
    return 1;
  }
#endif
  QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
  tarvio::host::FontRules::apply();
  QGuiApplication application(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  QQmlEngine engine;
  engine.addImportPath("qrc:/");
  QQuickWindow window;
  window.setGeometry(10, 10, 1280, 720);
  QQmlComponent component(&engine, QUrl("qrc:/bench/Root.qml"));
  auto* root = qobject_cast<QQuickItem*>(component.create());
  if (root == nullptr) {
    std::fprintf(stderr, "bare: %s\n", qPrintable(component.errorString()));
    return 1;
  }
  root->setParent(window.contentItem());
  root->setParentItem(window.contentItem());
  bool seen = false;
  QObject::connect(
      &window, &QQuickWindow::frameSwapped, &window,
      [&] {
        if (!seen) {
          seen = true;
          std::fprintf(stderr, "first frame %lld ms after start\n",
                       static_cast<long long>(sinceStart.elapsed()));
        }
      },
      Qt::QueuedConnection);
  window.show();
  return application.exec();
}
