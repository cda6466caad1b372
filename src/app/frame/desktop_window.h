#pragma once

#include <functional>

#include <QCoro/QCoroFwd>

#include <QSize>
#include <QString>

#include "frame/plugin_services.h"

class QQuickWindow;

namespace tarvio::frame {

// The program's main window as the host's window manager offers it (its window-manager plug-in
// publishes it under that registrar's name).
class DesktopWindow : public PluginService {
 public:
  enum class State { normal, minimized, maximized, fullScreen, hidden };

  virtual QQuickWindow* quickWindow() = 0;
  virtual void setSize(QSize size) = 0;
  virtual void setMinimumSize(QSize size) = 0;
  virtual void center() = 0;
  virtual void setTitle(const QString& title) = 0;
  // Hides the system title bar; the program draws its own.
  virtual void setTitleBarHidden(bool hidden) = 0;
  // Shows the window and gives it the keyboard focus once it is ready.
  virtual void showWhenReady() = 0;
  virtual void minimize() = 0;
  virtual void maximize() = 0;
  virtual void restore() = 0;
  virtual void setFullScreen(bool fullScreen) = 0;
  virtual bool isFullScreen() const = 0;
  virtual void startDragging() = 0;
  // Destroys the window; the process goes on until it exits.
  virtual QCoro::Task<void> destroy() = 0;

  virtual State state() const = 0;
  // Called on every change of the state, and when the user asks to close the window (the
  // program then decides; the window stays until destroy()).
  virtual void setStateListener(std::function<void(State)> listener) = 0;
  virtual void setCloseRequestListener(std::function<void()> listener) = 0;
};

}  // namespace tarvio::frame
