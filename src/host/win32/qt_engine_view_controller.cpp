#include "host/win32/qt_engine_view_controller.h"

#include <cstdio>

#include <QDir>
#include <QFileInfo>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QWindow>

#include "host/plugin_registry.h"
#include "host/win32/qt_engine_plugin_registrar.h"
#include "host/win32/win32_desktop_window.h"
#include "plugins/plugin_names.h"

namespace tarvio::host::win32 {

namespace {
// The controller whose entry has not reported yet: the entry reports through a plain function.
QtEngineViewController* gStarting = nullptr;

void reportStartFailure(const QString& cause) {
  std::fprintf(stderr, "tarvio_app: start failed: %s\n", cause.toLocal8Bit().constData());
  std::fflush(stderr);
}
}  // namespace

std::unique_ptr<QtEngineViewController> QtEngineViewController::start(const QString& programFolder,
                                                                      const EngineProject& project,
                                                                      int width, int height) {
  // Against the program's folder, so a start from any working directory finds the library.
  const QString libraryPath = QDir::toNativeSeparators(
      QDir(programFolder).absoluteFilePath(QString::fromStdWString(project.libraryPath)));
  if (!QFileInfo::exists(libraryPath)) {
    reportStartFailure(QStringLiteral("no application library %1").arg(libraryPath));
    return nullptr;
  }
  // The library's own imports (libmpv, FFmpeg, SQLite...) lie beside the program, which a load
  // by path does not search.
  SetDllDirectoryW(
      reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(programFolder).utf16()));
  QLibrary library(libraryPath);
  if (!library.load()) {
    reportStartFailure(
        QStringLiteral("cannot load %1: %2").arg(libraryPath, library.errorString()));
    return nullptr;
  }
  const QString entryName = project.entrypointName.empty()
                                ? QString::fromLatin1(frame::kDefaultAppEntry)
                                : QString::fromStdString(project.entrypointName);
  const auto entry = reinterpret_cast<TarvioAppStart>(library.resolve(entryName.toUtf8()));
  const auto stop = reinterpret_cast<TarvioAppStop>(library.resolve(frame::kAppStopEntry));
  if (entry == nullptr) {
    reportStartFailure(QStringLiteral("%1 has no entry %2").arg(libraryPath, entryName));
    return nullptr;
  }
  QStringList arguments;
  for (const std::string& argument : project.entrypointArguments) {
    arguments << QString::fromStdString(argument);
  }
  std::unique_ptr<QtEngineViewController> controller(
      new QtEngineViewController(libraryPath, entry, stop, std::move(arguments)));
  // Physical pixels: the view is the host window's client area.
  MoveWindow(controller->viewWindow(), 0, 0, width, height, FALSE);
  return controller;
}

QtEngineViewController::QtEngineViewController(QString libraryPath, TarvioAppStart entry,
                                               TarvioAppStop stop, QStringList arguments)
    : m_library(std::move(libraryPath)),
      m_entry(entry),
      m_stop(stop),
      m_arguments(std::move(arguments)),
      m_engine(std::make_unique<QQmlEngine>()),
      m_window(std::make_unique<QQuickWindow>()) {
  // Loaded again by this object, so the library stays for the controller's life.
  m_library.load();
  m_engine->addImportPath(QStringLiteral("qrc:/"));
  QObject::connect(m_engine.get(), &QQmlEngine::warnings, m_window.get(),
                   [this](const QList<QQmlError>& warnings) {
                     for (const QQmlError& warning : warnings) m_qmlErrors << warning.toString();
                   });
  m_window->setTitle(QStringLiteral("tarvio_app"));
  m_engine->setIncubationController(m_window->incubationController());
  m_registry = std::make_unique<PluginRegistry>(*m_window);
  m_services = frame::PlatformServices{.invoke = {}, .plugins = m_registry.get(), .markStart = {}};
  // The host registers the plug-ins after this returns; the entry needs them.
  QTimer::singleShot(0, m_window.get(), [this] { runEntry(); });
}

QtEngineViewController::~QtEngineViewController() {
  if (gStarting == this) gStarting = nullptr;
  if (m_entryRan && m_stop) m_stop();
  m_registrars.clear();
  m_registry.reset();
  m_window.reset();
  m_engine.reset();
  m_nativeParent.reset();
}

HWND QtEngineViewController::viewWindow() const {
  return reinterpret_cast<HWND>(m_window->winId());
}

Win32DesktopWindow* QtEngineViewController::desktop() const {
  return dynamic_cast<Win32DesktopWindow*>(m_registry->find(plugins::kWindowManagerRegistrarName));
}

EnginePluginRegistrar& QtEngineViewController::registrarForName(std::string_view name) {
  m_registrars.push_back(std::make_unique<QtEnginePluginRegistrar>(m_registry->registrar(name)));
  return *m_registrars.back();
}

void QtEngineViewController::setNextFrameCallback(std::function<void()> callback) {
  m_nextFrame = std::move(callback);
}

void QtEngineViewController::forceRedraw() {
  followNativeParent();
  m_window->requestUpdate();
}

void QtEngineViewController::followNativeParent() {
  HWND view = viewWindow();
  // The host adopted a window without WS_CHILD, which GetParent does not report.
  HWND parent = GetAncestor(view, GA_PARENT);
  if (parent == nullptr || parent == GetDesktopWindow() ||
      (m_nativeParent && reinterpret_cast<HWND>(m_nativeParent->winId()) == parent)) {
    return;
  }
  // Qt makes the view a child window (styles, focus, coordinates) when it sees it go from no
  // parent to one, so the host's own adoption is undone first.
  SetParent(view, nullptr);
  m_nativeParent.reset(QWindow::fromWinId(reinterpret_cast<WId>(parent)));
  m_window->setParent(m_nativeParent.get());
  RECT area{};
  GetClientRect(parent, &area);
  MoveWindow(view, 0, 0, area.right - area.left, area.bottom - area.top, TRUE);
  SetFocus(view);
}

std::optional<LRESULT> QtEngineViewController::handleTopLevelMessage(HWND window, UINT message,
                                                                     WPARAM wparam, LPARAM lparam) {
  if (message == WM_SETFOCUS) {
    SetFocus(viewWindow());
    return 0;
  }
  if (Win32DesktopWindow* manager = desktop()) {
    return manager->handleTopLevelMessage(window, message, wparam, lparam);
  }
  return std::nullopt;
}

void QtEngineViewController::runEntry() {
  Win32DesktopWindow* manager = desktop();
  if (manager == nullptr) {
    reportStartFailure(QStringLiteral("no window manager"));
    PostQuitMessage(1);
    return;
  }
  m_entryRan = true;
  gStarting = this;
  m_entry(m_engine.get(), manager, &m_arguments, &m_services, [](bool ok, const char* error) {
    if (gStarting != nullptr) gStarting->entryDone(ok, QString::fromUtf8(error ? error : ""));
  });
}

void QtEngineViewController::entryDone(bool ok, const QString& error) {
  gStarting = nullptr;
  const QString library = m_library.fileName();
  QString cause;
  if (!ok) {
    cause = QStringLiteral("the entry of %1 failed: %2%3")
                .arg(library, error.isEmpty() ? QStringLiteral("no reason given") : error,
                     m_qmlErrors.isEmpty() ? QString() : "; " + m_qmlErrors.join("; "));
  } else if (!m_qmlErrors.isEmpty()) {
    cause = QStringLiteral("QML errors in the root scene: %1").arg(m_qmlErrors.join("; "));
  } else if (m_window->contentItem()->childItems().isEmpty()) {
    cause = QStringLiteral("the entry of %1 built no root scene").arg(library);
  }
  if (!cause.isEmpty()) {
    reportStartFailure(cause);
    PostQuitMessage(1);
    return;
  }
  QObject::connect(m_window.get(), &QWindow::visibleChanged, m_window.get(), [this](bool visible) {
    if (visible && m_nextFrame) std::exchange(m_nextFrame, nullptr)();
  });
  Win32DesktopWindow* manager = desktop();
  // The application asked to be shown when ready; a start that never asks is shown here.
  if (!manager->showRequested()) manager->showWhenReady();
  manager->holdShow(false);
}

}  // namespace tarvio::host::win32
