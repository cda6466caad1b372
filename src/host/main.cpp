#include <clocale>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include "host/exit_signals.h"
#include "host/font_rules.h"
#include "host/host_program.h"
#include "support/memory/heap.h"

int main(int argc, char** argv) {
  // Two heap arenas for all threads: with one for nearly each new thread, the threads of every
  // libmpv core left megabytes behind in arenas of their own, and RSS grew with each zap.
  tarvio::support::memory::Heap::limitArenas(2);
  // libmpv's render interface needs OpenGL, chosen before any window exists.
  QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
  tarvio::host::FontRules::apply();
  QGuiApplication application(argc, argv);
  // libmpv needs the C numeric locale; Qt sets the user's at start.
  std::setlocale(LC_NUMERIC, "C");
  std::vector<std::string> arguments;
  for (const QString& argument : QGuiApplication::arguments().mid(1)) {
    arguments.push_back(argument.toStdString());
  }
  // The end signals close the window, as its close button does; before the entry's start no
  // library has made a thread or a handler yet.
  tarvio::host::ExitSignals exitSignals;
  tarvio::host::HostProgram host(QGuiApplication::applicationDirPath(), std::move(arguments));
  QObject::connect(&host, &tarvio::host::HostProgram::windowCreated, &exitSignals,
                   [&exitSignals](QQuickWindow* window) {
                     QObject::connect(&exitSignals, &tarvio::host::ExitSignals::requested, window,
                                      [window] { window->close(); });
                   });
  // What the start loaded (libmpv cores, the keyring's libraries) may have put in a handler of
  // its own.
  QObject::connect(&host, &tarvio::host::HostProgram::firstFrameSwapped, &exitSignals,
                   [&exitSignals] { exitSignals.ensureInstalled(); });
  return host.run();
}
