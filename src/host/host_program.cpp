/*
 * Starts the application in stages, from library and entry through engine, hidden window and
 * plug-ins to the root scene; a failure on the way is logged and ends with exit code 1. run()
 * keeps these objects on its stack, so teardown is their order reversed: the entry's stop
 * function, then the registry, the window and the engine. The entry may report its result at once
 * or later, so a first event loop waits for it. A second loop then runs until the window is
 * hidden.
 */
#include "host/host_program.h"

#include <atomic>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLibrary>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>

#include "frame/app_library_entry.h"
#include "frame/window/quick_desktop_window.h"
#include "host/engine_project.h"
#include "host/host_plugins.h"
#include "host/plugin_registry.h"
#include "plugins/plugin_names.h"

namespace tarvio::host {

namespace {

// Filled by the entry's callback and read by run() after the wait. `finished` tells a reported
// failure from no report yet, as `ok` is false in both.
struct StartResult {
  QEventLoop* loop = nullptr;  // quit when the entry reports
  bool finished = false;
  bool ok = false;
  QString error;
};
Q_LOGGING_CATEGORY(lcHost, "tarvio.host")

constexpr QRect kInitialGeometry{10, 10, 1280, 720};
constexpr char kWindowTitle[] = "tarvio_app";
constexpr char kDataFolder[] = "data";

// Started as the program's static objects are made, just before main: the start's timeline
// ("start: … N ms") counts from there.
const QElapsedTimer kSinceProcess = [] {
  QElapsedTimer timer;
  timer.start();
  return timer;
}();

// Also handed to the application library as `markStart`, so its steps count on the same clock.
void mark(const char* step) {
  qCInfo(lcHost, "start: %s %lld ms", step, static_cast<long long>(kSinceProcess.elapsed()));
}

int failed(const QString& cause) {
  qCCritical(lcHost).noquote() << "tarvio_app: start failed:" << cause;
  return 1;
}
}  // namespace

HostProgram::HostProgram(QString programFolder, std::vector<std::string> arguments, QObject* parent)
    : QObject(parent),
      m_programFolder(std::move(programFolder)),
      m_arguments(std::move(arguments)) {}

int HostProgram::run() {
  QElapsedTimer sinceStart;
  sinceStart.start();
  mark("host running");

  EngineProject project = EngineProject::fromFolder(kDataFolder);
  project.entrypointArguments = m_arguments;
  // Against the program's folder, so a start from any working directory finds the library.
  const QString libraryPath =
      QDir(m_programFolder).absoluteFilePath(QString::fromStdString(project.libraryPath));
  if (!QFileInfo::exists(libraryPath)) {
    return failed(
        QStringLiteral("no application library %1").arg(QDir::toNativeSeparators(libraryPath)));
  }
  QLibrary library(libraryPath);
  if (!library.load()) {
    return failed(QStringLiteral("cannot load %1: %2").arg(libraryPath, library.errorString()));
  }
  mark("application library loaded");
  const std::string entryName =
      project.entrypointName.empty() ? frame::kDefaultAppEntry : project.entrypointName;
  const auto entry = reinterpret_cast<TarvioAppStart>(library.resolve(entryName.c_str()));
  // resolve() gives null for a missing symbol. The stop function is optional and tested before its
  // call; a missing start entry ends the run.
  const auto stop = reinterpret_cast<TarvioAppStop>(library.resolve(frame::kAppStopEntry));
  if (entry == nullptr) {
    return failed(
        QStringLiteral("%1 has no entry %2").arg(libraryPath, QString::fromStdString(entryName)));
  }

  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/"));
  QStringList qmlErrors;
  // Connected before plug-ins or the entry can load any QML. Warnings that arrive after the check
  // of the root scene are still gathered but no longer fail the start.
  connect(&engine, &QQmlEngine::warnings, this, [&qmlErrors](const QList<QQmlError>& warnings) {
    for (const QQmlError& warning : warnings) {
      qmlErrors << warning.toString();
    }
  });

  mark("engine made");
  bool firstFrameSeen = false;
  QQuickWindow window;
  window.setTitle(kWindowTitle);
  window.setGeometry(kInitialGeometry);
  // Lets objects that QML creates asynchronously be built in slices between the window's frames.
  engine.setIncubationController(window.incubationController());
  emit windowCreated(&window);
  mark("window made");

  PluginRegistry registry(window, [this](std::string_view name) {
    emit registrarRequested(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  });
  registerHostPlugins(registry);

  // The registry owns the service; this pointer holds only until something else is published under
  // the same name.
  auto* desktop = registry.get<frame::QuickDesktopWindow>(plugins::kWindowManagerRegistrarName);
  if (desktop == nullptr) {
    return failed(QStringLiteral("no window manager"));
  }
  QStringList arguments;
  for (const std::string& argument : project.entrypointArguments) {
    arguments << QString::fromStdString(argument);
  }
  mark("plug-ins registered");
  const frame::PlatformServices services{.invoke = {}, .plugins = &registry, .markStart = &mark};
  // The entry reports the end of its start through a plain C callback.
  static StartResult* pending = nullptr;
  QEventLoop starting;
  StartResult result;
  result.loop = &starting;
  pending = &result;
  entry(&engine, desktop, &arguments, &services, [](bool ok, const char* error) {
    // A report that comes after the wait finds null and is dropped; `result` and `starting` are
    // locals of run() and may be gone by then.
    if (pending == nullptr) return;
    pending->finished = true;
    pending->ok = ok;
    pending->error = QString::fromUtf8(error ? error : "");
    pending->loop->quit();
  });
  // If the entry reported during its own call, quit() came before exec() and had no effect.
  // Entering the loop then would wait for a report that has already come.
  if (!result.finished) starting.exec();
  pending = nullptr;
  mark("root scene built");
  // Made before the checks below, so a failed start stops the entry too, while the registry,
  // window and engine still exist.
  const auto stopEntry = qScopeGuard([stop] {
    if (stop) stop();
  });
  if (!result.ok) {
    // With an empty error and the QML errors a and b, the cause ends in "failed: no reason given:
    // a; b".
    return failed(QStringLiteral("the entry of %1 failed: %2%3")
                      .arg(libraryPath, result.error.isEmpty() ? "no reason given" : result.error,
                           qmlErrors.isEmpty() ? QString() : ": " + qmlErrors.join("; ")));
  }
  // One QML warning is enough to refuse a start that the entry itself reported as good.
  if (!qmlErrors.isEmpty()) {
    return failed(QStringLiteral("QML errors in the root scene: %1").arg(qmlErrors.join("; ")));
  }
  if (window.contentItem()->childItems().isEmpty()) {
    return failed(QStringLiteral("the entry of %1 built no root scene").arg(libraryPath));
  }

  // Marked on the render thread as the frame is swapped, before any step the frame lets start
  // on the UI thread.
  std::atomic<bool> firstSwap{true};
  connect(
      &window, &QQuickWindow::frameSwapped, &window,
      [&firstSwap, &sinceStart] {
        if (!firstSwap.exchange(false)) return;
        mark("first frame");
        qCInfo(lcHost, "first frame %lld ms after start",
               static_cast<long long>(sinceStart.elapsed()));
      },
      Qt::DirectConnection);
  // Queued to the window, so nothing is left over once it goes.
  connect(
      &window, &QQuickWindow::frameSwapped, &window,
      [this, &firstFrameSeen] {
        // A plain bool is enough because queued delivery runs on the window's own thread. Several
        // swaps may already be queued; the first one emits.
        if (firstFrameSeen) {
          return;
        }
        firstFrameSeen = true;
        emit firstFrameSwapped();
      },
      Qt::QueuedConnection);

  QEventLoop loop;
  // Connected before the window is shown. Becoming visible has no effect here; the first hide ends
  // the loop.
  connect(&window, &QWindow::visibleChanged, &loop, [&loop](bool visible) {
    if (!visible) {
      loop.quit();
    }
  });
  // The application asked to be shown when ready; a start that never asks is shown here.
  if (!desktop->showRequested()) desktop->showWhenReady();
  desktop->holdShow(false);
  loop.exec();
  return 0;
}

}  // namespace tarvio::host
