#include <clocale>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include "host/host_program.h"

int main(int argc, char** argv) {
  // libmpv's render interface needs OpenGL, chosen before any window exists.
  QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
  QGuiApplication application(argc, argv);
  // libmpv needs the C numeric locale; Qt sets the user's at start.
  std::setlocale(LC_NUMERIC, "C");
  std::vector<std::string> arguments;
  for (const QString& argument : QGuiApplication::arguments().mid(1)) {
    arguments.push_back(argument.toStdString());
  }
  tarvio::host::HostProgram host(QGuiApplication::applicationDirPath(), std::move(arguments));
  return host.run();
}
