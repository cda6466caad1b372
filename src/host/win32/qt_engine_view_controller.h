#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <QLibrary>
#include <QStringList>

#include "frame/app_library_entry.h"
#include "frame/device/platform_services.h"
#include "host/engine_project.h"
#include "host/win32/engine_view_controller.h"

class QQmlEngine;
class QQuickWindow;
class QWindow;

namespace tarvio::host {
class PluginRegistry;
}

namespace tarvio::host::win32 {

class QtEnginePluginRegistrar;
class Win32DesktopWindow;

// The application library in a Qt Quick window that becomes the host window's child. The
// library's entry runs on the message loop's first turn, after the host registered the
// plug-ins; a failed start leaves the message loop with 1, no window shown. The host's window
// is shown once the program shows its view (a child of a hidden window draws no frame).
class QtEngineViewController : public EngineViewController {
 public:
  // None, with the cause on the standard error, when the library or its entry is missing.
  static std::unique_ptr<QtEngineViewController> start(const QString& programFolder,
                                                       const EngineProject& project, int width,
                                                       int height);
  ~QtEngineViewController() override;

  bool hasEngine() const override { return true; }
  HWND viewWindow() const override;
  std::optional<LRESULT> handleTopLevelMessage(HWND window, UINT message, WPARAM wparam,
                                               LPARAM lparam) override;
  void reloadSystemFonts() override {}
  EnginePluginRegistrar& registrarForName(std::string_view name) override;
  void setNextFrameCallback(std::function<void()> callback) override;
  // Adopts the view into the window the host made its parent, and draws.
  void forceRedraw() override;

 private:
  QtEngineViewController(QString libraryPath, TarvioAppStart entry, TarvioAppStop stop,
                         QStringList arguments);
  void runEntry();
  void entryDone(bool ok, const QString& error);
  void followNativeParent();
  Win32DesktopWindow* desktop() const;

  QLibrary m_library;
  TarvioAppStart m_entry;
  TarvioAppStop m_stop;
  QStringList m_arguments;
  bool m_entryRan = false;
  QStringList m_qmlErrors;
  std::function<void()> m_nextFrame;
  // Destroyed in reverse: the registry's services before the window, the window before the
  // engine, and the native parent's stand-in last.
  std::unique_ptr<QWindow> m_nativeParent;
  std::unique_ptr<QQmlEngine> m_engine;
  std::unique_ptr<QQuickWindow> m_window;
  std::unique_ptr<PluginRegistry> m_registry;
  std::vector<std::unique_ptr<QtEnginePluginRegistrar>> m_registrars;
  frame::PlatformServices m_services;
};

}  // namespace tarvio::host::win32
